#!/usr/bin/env bash
# From the configuration into its script: fields of a Register line and of a
# question edited, lines repeated, deleted and inserted, a nested script
# edited and saved, a jump to a label, and both files compared on disk.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
printf 'R;129;20;;30;;;;;1-10;1\r\n?How old are you\r\nN;13;99;;;;SUB.DAT;[LATER]\r\n#middle\r\n:LATER\r\n' > TOP.DAT
printf '#in sub\r\n' > SUB.DAT

start_shell
type_line "QSEDIT_HOME=$WORK $BIN MAIN"
check "configuration" wait_for 'Page 1 of 3' 5
send Enter Enter F2
check "level 1" wait_for 'Level: 1 .*Script File Editor .*Line  1 of  4' 3
check "the Register form" wait_for 'Condition: 129 = Last answer was TRUE' 2

# A Register field, then a question field.
send Enter Enter
send -l 55
send Tab PgDn
check "the question" wait_for 'Question - Numeric' 2
send Tab Tab Tab
send -l 18
send Tab

# Repeat, delete the copy, insert an empty line and make it a comment.
send M-r
check "repeated" wait_for 'Line  3 of  5' 2
check "the copy holds the edit" wait_for 'Min Answer: 18' 1
send M-d
check "deleted" wait_for 'Line  3 of  4' 2
check "the next line moved up" wait_for 'Comment Display' 1
send M-i
check "inserted" wait_for 'Line  4 of  5' 2
check "an empty line is undefined" wait_for '= Undefined' 1
send -l '>'
send Enter
check "now a comment" wait_for 'Comment Logging' 2
send -l inserted
send Tab

# Into the nested script from the question, edit it and save it.
send PgUp PgUp
check "back on the question" wait_for 'Line  2 of  5' 2
send Tab Tab Tab Tab Tab Tab Tab
check "the F2 hint" wait_for 'Press F2 to edit the Script file' 2
send F2
check "level 2" wait_for 'Level: 2 .*Line  1 of  1' 3
check "the nested file" wait_for 'Editing: SUB.DAT' 1
send Tab
send -l changed
send Tab Escape
check "nested save prompt" wait_for 'Exit Script Editor' 2
send Enter
check "back at level 1" wait_for 'Level: 1 ' 3
check "the parent line again" wait_for 'Min Answer: 18' 1

# The cursor came back on the field F2 was pressed on; the label field
# after it jumps.
send Tab
check "the jump hint" wait_for 'Press F2 to Jump to the Label' 2
send F2
check "at the label" wait_for 'Line  5 of  5' 2
check "the label line" wait_for 'LATER' 1
send Escape
check "save prompt" wait_for 'Exit Script Editor' 2
send Enter
check "back in the configuration" wait_for 'Config File Editor' 3

printf 'R;129;55;;30;;;;;1-10;1\r\n?How old are you\r\nN;18;99;;;;SUB.DAT;[LATER]\r\n#middle\r\n>inserted\r\n:LATER\r\n' > top.want
printf '#changed\r\n' > sub.want
check "TOP.DAT byte for byte" cmp TOP.DAT top.want
check "SUB.DAT byte for byte" cmp SUB.DAT sub.want

# Nothing more changed: no prompt on the way out.
leave_to_shell
finish
