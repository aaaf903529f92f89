#!/usr/bin/env bash
# The file listing as a user sees it: names in order, host names in UTF-8
# with their glyphs, the keys that move the bar, a name opened by its real
# bytes, and a directory whose path is longer than the rows that show it.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

# Drive C: is a directory of its own, so the paths shown are short and known.
mkdir -p c/SUB c/Straße c/Zdir
long_dir=$(printf 'L%.0s' {1..70})
mkdir -p "c/$long_dir/$(printf 'M%.0s' {1..20})"
cnf() { printf '\r\n\r\n;QUERIOSCAN\r\n%s\r\n4;10;200;;;;;;;;;\r\n5;;;;;\r\n1;0;0;0;;;0;;;0\r\n0;0;0;;;\r\n\r\n\r\nThanks\r\nSCRIPTS\r\nX.DAT\r\n\r\n;0\r\n;;;;;0\r\n' "$1"; }
cnf GRUSS-WELCOME > "c/Grüße.CNF"
for f in b.cnf A.CNF øre.cnf zz.CNF; do cnf WELCOME > "c/$f"; done

# entry_at ROW COLUMN NAME: the 12 cells of list column 0-4 on the row hold
# the name (characters, not bytes: the frame and the glyphs are UTF-8).
entry_at() { local r; r=$(row "$1"); r="${r:$((7 + 14 * $2)):12}"; [ "${r%"${r##*[! ]}"}" = "$3" ]; }

start_shell
type_line "cd $WORK/c && QSEDIT_DRIVES='C=$WORK/c' QSEDIT_HOME=$WORK/c $BIN"
wait_for 'Main Menu' 5
send c
check "listing" wait_for 'file\(s\) found' 3

# --- order and glyphs --------------------------------------------------------
# A name beginning with a letter outside ASCII comes after "z".
check "files in name order, either case" bash -c "$(declare -f row screen entry_at); SOCK=$SOCK
    entry_at 10 0 A.CNF && entry_at 11 0 b.cnf && entry_at 12 0 'Grüße.CNF' && entry_at 13 0 zz.CNF && entry_at 14 0 '?re.cnf'"
check "then the directories and the drives, only those that exist" bash -c "$(declare -f row screen entry_at); SOCK=$SOCK
    entry_at 15 0 'LLLLLLLLLLL»' && entry_at 16 0 'Straße' && entry_at 10 1 SUB && entry_at 11 1 Zdir &&
    entry_at 12 1 C: && entry_at 13 1 ''"

# --- the keys ----------------------------------------------------------------
send End
check "End: the last entry" wait_for 'Filename : C: ' 2
send Home
check "Home: the first entry" wait_for 'Filename : A.CNF ' 2
send s
check "a letter: the next entry beginning with it" wait_for 'Filename : Straße ' 2
send S
check "the same letter again: the one after it" wait_for 'Filename : SUB ' 2
send NPage
check "PgDn stops on the last entry" wait_for 'Filename : C: ' 2
send PPage
check "PgUp stops on the first entry" wait_for 'Filename : A.CNF ' 2

# --- a long path -------------------------------------------------------------
send l Enter
check "inside the long directory" wait_for 'Path : «' 3
check "the path keeps its end and stays inside the frame" bash -c "$(declare -f row screen); SOCK=$SOCK
    row 20 | grep -q 'Path : «L*  ║$' && [ -z \"\$(row 21 | tr -d '║ ')\" ]"
check "no figure left of the longer count" bash -c "$(declare -f row screen); SOCK=$SOCK
    row 7 | grep -qE '^║     4 file\(s\) found +║$'"
send m Enter
check "one level further down" wait_for 'Path : «L*\\MMMMMMMMMMMMMMMMMMMM  ║' 3
send Down Enter
check "back up through the parent entry" wait_for 'Path : «L*  ║$' 3
send Home Enter
check "the root entry" wait_for 'Path : C:  ' 3

# --- a UTF-8 name opens by its bytes ------------------------------------------
send g
check "bar on the UTF-8 name" wait_for 'Filename : Grüße.CNF ' 2
send Enter
check "header shows the name with its glyphs" wait_for 'Editing: C:\\Grüße.CNF' 3
check "the file was read" wait_for 'GRUSS-WELCOME' 2
send Escape
check "back at the menu" wait_for 'Main Menu' 3
send Escape
check "program ends" wait_gone 'Main Menu' 3

finish
