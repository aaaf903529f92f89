#!/usr/bin/env bash
# No link that another user planted is followed. In a sticky directory that
# everyone may write to, user nobody puts a link where root's editor will
# write its rescue, or makes the file to be edited a link: the rescue takes
# the next free name and says so, the link and where it points stay as they
# were, and the save is refused with the reason. Only root can give a link
# to another user; as anyone else the test says so and passes.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

if [ "$(id -u)" -ne 0 ] || ! id nobody >/dev/null 2>&1; then
    echo "skipped: planting a link as another user needs root and the user nobody"
    finish
    exit $?
fi

SHARED="$WORK/shared"
mkdir -p "$SHARED" "$WORK/victims" "$WORK/real"
chmod 1777 "$SHARED"
cnf() { printf '\r\n\r\n;QUERIOSCAN\r\n%s\r\n' "$1"; }
# plant NAME TARGET: nobody's link in the shared directory.
plant() {
    ln -s "$2" "$SHARED/$1"
    chown -h nobody "$SHARED/$1"
}
# link_as_planted NAME TARGET: still that link, still nobody's.
link_as_planted() {
    [ -L "$SHARED/$1" ] && [ "$(readlink "$SHARED/$1")" = "$2" ] && [ "$(stat -c %U "$SHARED/$1")" = nobody ]
}

# --- the rescue beside the file -----------------------------------------------
cnf OLD > "$SHARED/DEMO.CNF"
cp "$SHARED/DEMO.CNF" demo.orig
plant DEMO.CNF.save "$WORK/victims/victim"
start_shell
type_line "clear; cd $SHARED; QSEDIT_HOME=$SHARED $BIN DEMO 2>$WORK/err.beside; echo STATUS=\$?"
check "beside: configuration" wait_for 'Page 1 of 3' 5
send -l BESIDE
send Tab
kill -TERM "$(app_pid)"
check "beside: ended by SIGTERM" wait_for 'STATUS=143' 3
check "beside: nothing written where the link points" test ! -e "$WORK/victims/victim"
check "beside: the link left as it was" link_as_planted DEMO.CNF.save "$WORK/victims/victim"
check "beside: the rescue under the next free name" grep -q BESIDE "$SHARED/DEMO.CNF.save.1"
check "beside: a new file of root's" test "$(stat -c %U "$SHARED/DEMO.CNF.save.1")" = root
check "beside: stderr names the rescue" grep -q "saved in $SHARED/DEMO.CNF.save.1" err.beside
check "beside: and the link left alone" grep -q "$SHARED/DEMO.CNF.save is a symbolic link, left alone" err.beside
check "beside: the original untouched" cmp "$SHARED/DEMO.CNF" demo.orig

# --- the rescue in TMPDIR -----------------------------------------------------
# The file's own directory cannot take the rescue (the name is too long for
# ".save"), and neither QSEDIT_HOME nor HOME exists: the temporary directory
# is the last place, and nobody has been there first.
long=$(printf 'L%.0s' $(seq 1 251))
mkdir -p "$WORK/own"
cnf OLD > "$WORK/own/$long.CNF"
short=$(printf 'L%.0s' $(seq 1 200))
plant "$short.save" "$WORK/victims/tmpvictim"
start_shell
type_line "clear; cd $WORK/own; TMPDIR=$SHARED HOME=$WORK/gone QSEDIT_HOME=$WORK/gone $BIN $long 2>$WORK/err.tmp; echo STATUS=\$?"
check "TMPDIR: configuration" wait_for 'Page 1 of 3' 5
send -l INTMP
send Tab
kill -HUP "$(app_pid)"
check "TMPDIR: ended by SIGHUP" wait_for 'STATUS=129' 3
check "TMPDIR: nothing written where the link points" test ! -e "$WORK/victims/tmpvictim"
check "TMPDIR: the link left as it was" link_as_planted "$short.save" "$WORK/victims/tmpvictim"
check "TMPDIR: the rescue under the next free name" grep -q INTMP "$SHARED/$short.save.1"
check "TMPDIR: stderr names it" grep -q "saved in $SHARED/$short.save.1" err.tmp
check "TMPDIR: and the link left alone" grep -q "$SHARED/$short.save is a symbolic link, left alone" err.tmp

# --- the edited files are links of nobody's -----------------------------------
# Neither is followed: the configuration and the script it names are
# refused at opening, the script with the reason, and the files they point
# to stay as they were.
cnf THEIRS > "$WORK/real/LINKED.CNF"
printf '\r\n\r\n;QUERIOSCAN\r\nOLD\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > "$SHARED/MAIN.CNF"
printf '#theirs\r\n' > "$WORK/real/TOP.DAT"
cp "$WORK/real/LINKED.CNF" linked.orig
cp "$WORK/real/TOP.DAT" top.orig
plant LINKED.CNF "$WORK/real/LINKED.CNF"
plant TOP.DAT "$WORK/real/TOP.DAT"
start_shell
type_line "clear; cd $SHARED; QSEDIT_HOME=$SHARED $BIN LINKED; echo STATUS=\$?"
check "linked configuration: refused" wait_for 'Cannot read LINKED.CNF' 5
check "linked configuration: nothing of it shown" bash -c "! tmux -L $SOCK capture-pane -p -t t | grep -q THEIRS"
send Enter
check "linked configuration: back at the menu" wait_for 'Main Menu' 3
send Escape
check "linked configuration: ended" wait_for 'STATUS=0' 3
type_line "clear; cd $SHARED; QSEDIT_HOME=$SHARED $BIN MAIN; echo STATUS=\$?"
check "linked script: configuration" wait_for 'Page 1 of 3' 5
send Enter Enter F2
check "linked script: refused" wait_for 'Cannot read TOP.DAT' 3
check "linked script: saying why" bash -c "tmux -L $SOCK capture-pane -p -J -t t | tr -s ' \n' ' ' | grep -q \"another user's link in a shared directory is not followed\""
check "linked script: nothing of it shown" bash -c "! tmux -L $SOCK capture-pane -p -t t | grep -q theirs"
kill -TERM "$(app_pid)"
check "linked script: ended" wait_for 'STATUS=143' 3
check "linked: the files they point to untouched" bash -c "cmp '$WORK/real/LINKED.CNF' linked.orig && cmp '$WORK/real/TOP.DAT' top.orig"
check "linked: the links left as they were" bash -c "$(declare -f link_as_planted); SHARED='$SHARED'; link_as_planted LINKED.CNF '$WORK/real/LINKED.CNF' && link_as_planted TOP.DAT '$WORK/real/TOP.DAT'"
finish
