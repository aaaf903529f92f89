#!/usr/bin/env bash
# Start-up, title screen, main menu and a clean exit, as a user sees them.
source "$(dirname "$0")/lib.sh"

cd "$WORK" || exit 1

# --- the title screen and the terminal given back after Esc -----------------
start_shell
type_line "echo MARKER-BEFORE; stty -a > $WORK/stty.before"
wait_for 'MARKER-BEFORE' 5
type_line "$BIN; stty -a > $WORK/stty.after; echo EXIT=\$?"
check "title drawn" wait_for 'Querioscan Editor v1.01' 5
check "menu heading" wait_for 'Main Menu' 2
check "three items" bash -c "$(declare -f screen); SOCK=$SOCK; screen | grep -q 'A  Edit Current .CNF File' && screen | grep -q 'B  Create NEW .CNF File' && screen | grep -q 'C  Edit existing .CNF File'"
check "status line with clock" bash -c "tmux -L $SOCK capture-pane -p -t t | sed -n 25p | grep -qE ' [0-9]{2}:[0-9]{2}:[0-9]{2} .* [0-9]{2}-[0-9]{2}-[0-9]{2} .*caps: OFF  *num: OFF  *ins: OFF'"
check "hint line" wait_for 'Use arrow keys to move bar, press ENTER to select, ESC to exit' 1
check "double frame" bash -c "tmux -L $SOCK capture-pane -p -t t | sed -n 1p | grep -q '^╔═*╗$'"
check "separator with junctions" bash -c "tmux -L $SOCK capture-pane -p -t t | sed -n 7p | grep -q '╟─*╢'"

# Title in light red (colour 3 = 0Ch) as the terminal shows it.
check "title colour" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 2p | grep -q $'\e\\[91m.*Querioscan'"

# The clock advances while nothing is pressed.
t1=$(row 25 | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | head -1)
sleep 1.3
t2=$(row 25 | grep -oE '[0-9]{2}:[0-9]{2}:[0-9]{2}' | head -1)
check "clock advances ($t1 -> $t2)" test "$t1" != "$t2"

# The bar: item 1 is disabled without a file, so the bar starts there in
# colour 10 (black on cyan); Down moves it to item 2 in colour 7 (yellow on cyan).
send Down
sleep 0.3
check "bar on item B" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 10p | grep -q $'46m Create NEW'"
send Up
sleep 0.2
send Up
sleep 0.3
check "Up wraps to item C" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 11p | grep -q $'46m Edit existing'"
send a
sleep 0.3
check "letter of a disabled item moves the bar only" wait_for 'Main Menu' 1

send Escape
check "program ended" wait_for 'EXIT=0' 5
check "shell screen back" wait_for 'MARKER-BEFORE' 1
check "no title left" wait_gone 'Querioscan Editor' 1
check "stty restored" cmp -s "$WORK/stty.before" "$WORK/stty.after"

# --- BOX=no: no frames, no status line ------------------------------------
start_shell
type_line "BOX=no $BIN"
check "title without frames" wait_for 'Querioscan Editor v1.01' 5
check "no frame line" bash -c "! tmux -L $SOCK capture-pane -p -t t | grep -q '╔'"
check "no caps indicator" bash -c "! tmux -L $SOCK capture-pane -p -t t | grep -q 'caps:'"
check "separator without junctions" bash -c "tmux -L $SOCK capture-pane -p -t t | sed -n 7p | grep -q '^      ────' && ! tmux -L $SOCK capture-pane -p -t t | grep -q '╟'"
send Escape
sleep 0.3

# --- /MONO: the monochrome set (title 0Fh: bright white) --------------------
start_shell
type_line "$BIN /mono"
check "mono title" wait_for 'Querioscan Editor v1.01' 5
check "mono title colour" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 2p | grep -q $'\e\\[97m.*Querioscan'"
send Escape
sleep 0.3

# --- NO_COLOR: the monochrome look (bold title, reverse bar) ---------------
start_shell
type_line "NO_COLOR=1 $BIN"
check "no-colour title" wait_for 'Querioscan Editor v1.01' 5
send Down
sleep 0.3
check "title in bold" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 2p | grep -q $'\e\\[1mQuerioscan'"
check "bar in reverse" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 10p | grep -q $'\e\\[7m Create NEW'"
send Escape
sleep 0.3

# --- a name that does not exist --------------------------------------------
start_shell
type_line "echo SHELL-TEXT"
type_line "$BIN nosuch.txt; echo EXIT=\$?"
check "not-found message" wait_for '^"nosuch.CNF" not found!$' 5
check "key prompt" wait_for '^Press any key to Terminate$' 1
check "earlier screen kept" wait_for 'SHELL-TEXT' 1
send x
check "ends after a key" wait_for 'EXIT=0' 5

# --- a terminal smaller than 80x25, then larger again ----------------------
start_shell 70 20
type_line "$BIN"
check "small-terminal notice" wait_for 'at least 80 x 25' 5
tmux -L "$SOCK" resize-window -t t -x 80 -y 25
check "full redraw after growing" wait_for 'Querioscan Editor v1.01' 5
check "menu redrawn" wait_for 'Create NEW .CNF File' 1
send Escape
sleep 0.3

# --- DIVUR.CLR replaces the colours; a short one leaves 70h -----------------
printf '\x01\x03\x0A' > "$WORK/DIVUR.CLR"
start_shell
type_line "cd $WORK && $BIN"
check "colour file read" wait_for 'Querioscan Editor v1.01' 5
check "title in the colour file's colour" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 2p | grep -q $'\e\\[92m.*Querioscan'"
check "missing entries are black on grey" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 6p | grep -q $'30m\e\\[47m .*Main Menu'"
send Escape
sleep 0.3
rm -f "$WORK/DIVUR.CLR"

# --- DIVUR.CLR beside the binary, after the program's directory -------------
# A copy of the binary, so the colour file beside it touches no other test.
mkdir -p "$WORK/bin" "$WORK/home" "$WORK/plain"
cp "$BIN" "$WORK/bin/qsedit"
printf '\x01\x03\x0A' > "$WORK/bin/DIVUR.CLR"
printf '\x01\x03\x0E' > "$WORK/home/DIVUR.CLR"
start_shell
type_line "cd $WORK/plain && QSEDIT_HOME=$WORK/home $WORK/bin/qsedit; echo EXIT=\$?"
check "colour file of the program's directory" wait_for 'Querioscan Editor v1.01' 5
check "program's directory before the binary's" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 2p | grep -q $'\e\\[93m.*Querioscan'"
send Escape
wait_for '^EXIT=0$' 5 >/dev/null
rm -f "$WORK/home/DIVUR.CLR"
type_line "clear; QSEDIT_HOME=$WORK/home $WORK/bin/qsedit"
check "colour file beside the binary" wait_for 'Querioscan Editor v1.01' 5
check "title in the colour of the file beside the binary" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 2p | grep -q $'\e\\[92m.*Querioscan'"
send Escape
sleep 0.3

# --- /COLOR wins over NO_COLOR ---------------------------------------------
start_shell
type_line "NO_COLOR=1 $BIN /color"
check "colour title" wait_for 'Querioscan Editor v1.01' 5
check "/COLOR over NO_COLOR: the terminal's colours" bash -c "tmux -L $SOCK capture-pane -p -e -t t | sed -n 2p | grep -q $'\e\\[91m.*Querioscan'"
send Escape
sleep 0.3

# --- terminals that cannot show the screen ---------------------------------
start_shell
type_line "echo BEFORE-TERM; TERM=dumb $BIN; echo EXIT=\$?"
check "dumb terminal refused" wait_for '^qsedit: this terminal type cannot place the cursor: dumb$' 5
check "dumb terminal: exit status 1" wait_for '^EXIT=1$' 2
check "dumb terminal: screen untouched" wait_for 'BEFORE-TERM' 1
type_line "clear; TERM=nosuch-term $BIN; echo EXIT=\$?"
check "unknown terminal refused" wait_for '^qsedit: this terminal type is not known: nosuch-term$' 5
check "unknown terminal: exit status 1" wait_for '^EXIT=1$' 2

# --- a drive map that cannot be used ----------------------------------------
mkdir -p "$WORK/c"
type_line "clear; QSEDIT_DRIVES='C=$WORK/nosuch' $BIN; echo EXIT=\$?"
check "a drive whose directory is missing is named" wait_for "QSEDIT_DRIVES.*nosuch" 5
check "bad drive map: exit status 2" wait_for '^EXIT=2$' 2
# The entry is quoted as the host wrote it: UTF-8 stays readable.
type_line "clear; QSEDIT_DRIVES='C=$WORK/Bücher' $BIN; echo EXIT=\$?"
check "a UTF-8 directory name is shown as itself" wait_for "QSEDIT_DRIVES.*/Bücher\"" 5
type_line "clear; QSEDIT_DRIVES='C=$WORK/c' $BIN; echo EXIT=\$?"
check "a current directory outside every drive is refused" wait_for 'outside' 5
check "outside the drives: exit status 2" wait_for '^EXIT=2$' 2
type_line "clear; (cd $WORK/c && QSEDIT_DRIVES='C=$WORK/c' QSEDIT_HOME=/var $BIN); echo EXIT=\$?"
check "a program directory outside every drive is refused" wait_for "program's directory.*outside" 5
check "home outside the drives: exit status 2" wait_for '^EXIT=2$' 2

# --- names with a directory part, and blanks before a name ------------------
# A configuration whose welcome line tells which file was opened.
cnf() {
    mkdir -p "$(dirname "$2")"
    printf '\r\n\r\n;QUERIOSCAN\r\n%s\r\n4;10;200;;;;;;;;;\r\n5;;;;;\r\n1;0;0;0;;;0;;;0\r\n0;0;0;;;\r\n\r\n\r\nBye\r\nC:\\\r\nX.DAT\r\n\r\n;0\r\n;;;;;0\r\n' "$1" > "$2"
}
cnf WELCOME-CUR "$WORK/cur/DEMO.CNF"
cnf WELCOME-V12 "$WORK/cur/v1.2/CFG.CNF"
cnf WELCOME-HOME "$WORK/home/ONLYHOME.CNF"
cnf WELCOME-HOMESUB "$WORK/home/sub/X.CNF"
mkdir -p "$WORK/cur/sub"
start_shell
type_line "cd $WORK/cur"
n=0
# opens ARGUMENT MARKER: the editor opens the file at once, then leaves.
opens() {
    n=$((n + 1))
    type_line "clear; QSEDIT_HOME=$WORK/home $BIN $1; echo EXIT-$n=\$?"
    check "$1 opens the file with $2" wait_for "$2" 5
    send Escape
    wait_for 'Main Menu' 3 >/dev/null
    send Escape
    check "$1: ends" wait_for "^EXIT-$n=0\$" 5
}
opens v1.2/CFG WELCOME-V12
opens ./DEMO WELCOME-CUR
opens ../cur/DEMO WELCOME-CUR
opens v1.2/CFG.txt WELCOME-V12
opens "'  DEMO'" WELCOME-CUR
opens ONLYHOME WELCOME-HOME
# A directory part is the current directory's, never the program's.
type_line "clear; QSEDIT_HOME=$WORK/home $BIN sub/X; echo EXIT=\$?"
check "sub/X is not looked for in the program's directory" wait_for '^"sub/X.CNF" not found!$' 5
send x
check "sub/X: ends after a key" wait_for '^EXIT=0$' 5

# --- names longer than the old limit of 78 ---------------------------------
long="$WORK/$(printf 'd%.0s' $(seq 1 120))/NAME"
type_line "clear; $BIN $long; echo EXIT=\$?"
check "a long name is looked for, not refused" wait_for '^Press any key to Terminate$' 5
check "the long name in the message" bash -c "tmux -L $SOCK capture-pane -p -J -t t | grep -q '/NAME.CNF\" not found!\$'"
send x
check "long name: ends after a key" wait_for '^EXIT=0$' 5

# --- the command line outside the screen -------------------------------------
out=$("$BIN" </dev/null 2>&1 >/dev/null); rc=$?
check "not on a terminal: one line and a non-zero exit" test "$rc" -ne 0 -a "$(printf '%s\n' "$out" | wc -l)" -eq 1
out=$("$BIN" "$(printf 'a%.0s' $(seq 1 4097))" 2>&1); rc=$?
check "a name over 4096 characters is refused (status $rc)" test "$rc" -eq 2
check "the refusal says why" grep -q '^qsedit: the file name is longer than 4096 characters$' <<<"$out"
check "--version" bash -c "'$BIN' --version | grep -q '^qsedit 1.01'"
check "--help" bash -c "'$BIN' --help | grep -q '/MONO'"
help=$("$BIN" --help 2>&1); rc=$?
check "--help: status 0" test "$rc" -eq 0
for var in BOX QSEDIT_DRIVES QSEDIT_HOME ESCDELAY NO_COLOR TERM; do
    check "--help names $var" grep -qE "^  $var " <<<"$help"
done
check "--help says where new files go" grep -q 'QSEDIT_HOME when it is set, else the current directory' <<<"$help"
for opt in --verbose --help=all; do
    err=$("$BIN" "$opt" 2>&1 >"$WORK/stdout"); rc=$?
    check "$opt: status 2 (got $rc)" test "$rc" -eq 2
    check "$opt: says which option" grep -qx -- "qsedit: unknown option $opt" <<<"$err"
    check "$opt: the usage on stderr" grep -q '^Usage: qsedit' <<<"$err"
    check "$opt: nothing on stdout" test ! -s "$WORK/stdout"
done

# --- make: run without GoogleTest, keep the scratch copy, quiet -------------
if [ -n "${QS_SOURCE_DIR:-}" ] && [ -z "${QS_E2E_NESTED:-}" ]; then
    export QS_E2E_NESTED=1   # a make test run from here must never start these tests again
    BUILD_DIR="$(dirname "$BIN")"
    cmake -S "$QS_SOURCE_DIR" -B "$WORK/nogtest" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >/dev/null 2>&1; rc=$?
    check "configures without GoogleTest (status $rc)" test "$rc" -eq 0
    out=$(cd "$QS_SOURCE_DIR" && make BUILD="$WORK/nogtest" test 2>&1); rc=$?
    check "make test without GoogleTest fails" test "$rc" -ne 0
    check "make test says GoogleTest is missing" grep -q 'GoogleTest is missing' <<<"$out"

    start_shell
    type_line "cd $QS_SOURCE_DIR && make run BUILD=$BUILD_DIR SCRATCH=$WORK/scratch; echo MAKE-1=\$?"
    check "make run starts the editor" wait_for 'Main Menu' 60
    send Escape
    check "make run ends" wait_for '^MAKE-1=0$' 10
    check "the scratch copy holds the examples" test -f "$WORK/scratch/DEMO.CNF"
    echo kept > "$WORK/scratch/MINE.TXT"
    type_line "make run BUILD=$BUILD_DIR SCRATCH=$WORK/scratch ARGS=DEMO; echo MAKE-2=\$?"
    check "make run ARGS=DEMO opens DEMO.CNF" wait_for 'Page 1 of 3' 60
    send Escape
    wait_for 'Main Menu' 3 >/dev/null
    send Escape
    check "second make run ends" wait_for '^MAKE-2=0$' 10
    check "the scratch copy is kept between runs" test -f "$WORK/scratch/MINE.TXT"
    check "no Entering/Leaving directory lines" bash -c "! tmux -L $SOCK capture-pane -p -S - -t t | grep -qE '(Entering|Leaving) directory'"
    type_line "make reset-run SCRATCH=$WORK/scratch; echo MAKE-3=\$?"
    check "make reset-run" wait_for '^MAKE-3=0$' 10
    check "reset-run removes the scratch copy" test ! -e "$WORK/scratch"
fi

# --- the tmux sockets go with their servers ---------------------------------
stop_servers
check "no tmux socket left behind" bash -c "! compgen -G '$SOCK_DIR/$SOCK_BASE-*' >/dev/null"

finish
