#!/usr/bin/env bash
# Working on a whole script in a real terminal: the line list, find, back,
# undo and what a save would change, down to the file on disk.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
printf '>Welcome\r\nB;0;;;SUB.DAT;[AGAIN]\r\n?Your name\r\nT;2;25;;;;;\r\n:AGAIN\r\n#end\r\n' > TOP.DAT
cp TOP.DAT top.orig

start_shell
type_line "QSEDIT_HOME=$WORK $BIN MAIN"
check "configuration" wait_for 'Page 1 of 3' 5
send Enter Enter F2
check "level 1" wait_for 'Level: 1 .*Line  1 of  5' 3

send M-l
check "the line list" wait_for 'Lines of TOP.DAT' 2
check "a label line in the list" wait_for ' 4  :  AGAIN' 1
send Down Down Enter
check "to line 3 from the list" wait_for 'Line  3 of  5' 2
send M-b
check "back to line 1" wait_for 'Line  1 of  5' 2

send M-f
check "where to find" wait_for 'Look for a text in:' 2
send Enter
check "the find prompt" wait_for 'Text to find' 2
send -l again
send Enter
check "found on line 2" wait_for 'Line  2 of  5' 2
send M-n
check "found again on line 4" wait_for 'Line  4 of  5' 2

send M-d
check "deleted" wait_for 'Line  4 of  4' 2
check "the header says changed" wait_for '\[changed\]' 1
send F5
check "what a save would change" wait_for 'line 4 removed: :AGAIN' 2
send Escape
send M-z
check "undone" wait_for 'Line  4 of  5' 2
check "no longer changed" wait_gone '\[changed\]' 2
send M-d M-d
send Escape
check "save prompt" wait_for 'Exit Script Editor' 2
check "the prompt offers the changes" wait_for 'F5 = what a save changes' 1
send F5
check "the changes from the prompt" wait_for 'removed: :AGAIN' 2
send Escape
check "the prompt comes back" wait_for 'Exit Script Editor' 2
send A Enter
check "back in the configuration" wait_for 'Config File Editor' 3
check "TOP.DAT as it was" cmp TOP.DAT top.orig

leave_to_shell
finish
