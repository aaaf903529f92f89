#!/usr/bin/env bash
# A script renamed everywhere it is named: the configuration begins with
# MAIN.DAT, and MAIN.DAT (its "start over" question), ONE.DAT and TWO.DAT all
# run it. Alt-E in level 2 (ONE.DAT) renames it NEWMAIN.DAT: F5 lists every
# file and line before anything is written, Alt-Z takes all of it back and
# leaves every byte as it was, and the save writes the three scripts and the
# configuration and renames the file.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

cnf() { printf '\r\n\r\n;QUERIOSCAN\r\n\r\n;;;;;;;;;;;\r\n;;;;;\r\n;0;0;0;;;0;;;0\r\n;0;0;;;\r\n\r\n\r\n\r\n\r\n%s\r\n\r\n;0\r\n;;;;;0\r\n' "$1"; }
main() { printf '#Welcome\r\nB;0;;;ONE.DAT;TWO.DAT\r\n?Start over\r\nY;1;;;;;%s;\r\n' "$1"; }
one() { printf '#One\r\nB;0;;;TWO.DAT;%s\r\n' "$1"; }
two() { printf '#Two\r\nW;1;1;5;%s;[SKIP]\r\n$\r\n' "$1"; }
put_files() {
    rm -f ./*.DAT ./*.CNF ./*~
    cnf MAIN.DAT > X.CNF
    main MAIN.DAT > MAIN.DAT
    one MAIN.DAT > ONE.DAT
    two MAIN.DAT > TWO.DAT
    mkdir -p orig
    cp X.CNF MAIN.DAT ONE.DAT TWO.DAT orig/
}
same_as() {   # same_as FILE COMMAND...: the file holds what the command prints
    local file="$1"
    shift
    cmp -s "$file" <("$@")
}

# From the configuration: F2 on its beginning script (level 1), F2 on the
# B line's first script (level 2, ONE.DAT), then Alt-E on the field of its
# B line that names MAIN.DAT.
rename_main() {
    send Down Down F2
    check "level 1" wait_for 'Level: 1 .*Line  1 of  3' 3
    send PgDn Tab Tab Tab Tab
    check "on ONE.DAT" wait_for 'Press F2 to edit the Script file' 2
    send F2
    check "level 2" wait_for 'Editing: ONE.DAT' 3
    send PgDn Tab Tab Tab Tab Tab
    send M-e
    check "the new name is asked for" wait_for 'New name for MAIN.DAT; every line that runs it follows:' 2
    send C-x
    send -l NEWMAIN.DAT
    send Enter
    check "renamed in memory" wait_for 'Renamed in 3 lines of 3 scripts and in the configuration: F5 lists them' 2
    check "the field shows it" wait_for '^║ NEWMAIN\.DAT ' 1
}

changes_listed() {
    local row
    for row in 'was: B;0;;;TWO.DAT;MAIN.DAT' 'now: B;0;;;TWO.DAT;NEWMAIN.DAT' \
        'Rename of MAIN.DAT to NEWMAIN.DAT, one step \(Alt-Z takes all of it back\)' \
        '= the save renames C:.*MAIN\.DAT to NEWMAIN\.DAT' \
        'Level 1: MAIN.DAT' 'now: \?Start over / Y;1;;;;;NEWMAIN.DAT;' \
        'Not open: TWO.DAT' 'now: W;1;1;5;NEWMAIN.DAT;\[SKIP\]' \
        'Configuration: X.CNF' '~ Beginning Script File'; do
        screen | grep -qE -- "$row" || { echo "not listed: $row"; return 1; }
    done
    # The configuration's last row is below the first page of the list.
    send End
    sleep 0.3
    screen | grep -qE -- 'now: "NEWMAIN.DAT"' || { echo 'not listed: now: "NEWMAIN.DAT"'; return 1; }
    send Home
    sleep 0.3
}

nothing_written() {
    cmp -s X.CNF orig/X.CNF && cmp -s MAIN.DAT orig/MAIN.DAT && cmp -s ONE.DAT orig/ONE.DAT &&
        cmp -s TWO.DAT orig/TWO.DAT && [ ! -e NEWMAIN.DAT ]
}

# --- seen before the save, then taken back ------------------------------------
put_files
start_shell
type_line "clear; QSEDIT_HOME=$WORK $BIN X"
check "configuration" wait_for 'Page 1 of 3' 5
rename_main
send F5
check "F5 lists the changes" wait_for 'What a save of ONE.DAT would change' 2
check "every file and line of the rename" changes_listed
send Escape
check "the list closed" wait_gone 'What a save of' 2
expect "nothing written before the save" nothing_written
send M-z
check "undone in one step" wait_for 'Taken back: the rename of MAIN.DAT to NEWMAIN.DAT, in every file it changed' 2
check "the field names MAIN.DAT again" wait_for '^║ MAIN\.DAT ' 1
send F5
check "nothing left to save" wait_for 'Nothing: a save would write the file as it is' 2
send Escape
# No level and not the configuration have anything to save now.
send Escape
check "back at level 1, no prompt" wait_for 'Level: 1 ' 3
check "still MAIN.DAT" wait_for 'Editing: MAIN\.DAT' 1
send Escape
check "the configuration, no prompt" wait_for 'Page 1 of 3' 3
check "the page names MAIN.DAT" wait_for '^║ MAIN\.DAT ' 1
leave_to_shell
expect "undo left every byte as it was" nothing_written

# --- saved ----------------------------------------------------------------------
put_files
start_shell
type_line "clear; QSEDIT_HOME=$WORK $BIN X"
check "configuration (save)" wait_for 'Page 1 of 3' 5
rename_main
send Escape
check "the save prompt" wait_for 'Exit Script Editor' 2
send F5
check "the prompt's F5 lists the rename too" wait_for 'Not open: TWO.DAT' 2
check "all of it" changes_listed
send Escape
expect "still nothing written" nothing_written
send Enter
check "back at level 1" wait_for 'Level: 1 ' 3
check "level 1 has its new name" wait_for 'Editing: NEWMAIN\.DAT' 1
send Escape
check "the configuration, no prompt (save)" wait_for 'Page 1 of 3' 3
check "the page names NEWMAIN.DAT" wait_for '^║ NEWMAIN\.DAT ' 1
leave_to_shell
expect "MAIN.DAT renamed" test ! -e MAIN.DAT
expect "NEWMAIN.DAT: its own line renamed" same_as NEWMAIN.DAT main NEWMAIN.DAT
expect "ONE.DAT: the line renamed" same_as ONE.DAT one NEWMAIN.DAT
expect "TWO.DAT, never opened: the line renamed" same_as TWO.DAT two NEWMAIN.DAT
expect "X.CNF: only the beginning script changed" same_as X.CNF cnf NEWMAIN.DAT

finish
