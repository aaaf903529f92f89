#!/usr/bin/env bash
# What the screen shows is what is saved: a change taken back after F2 and
# after a trip into a nested level leaves the file as it was, a kept one is
# saved as shown, and an untouched long value keeps its bytes.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
printf 'B;0;12345;99;SUB.DAT ;\r\n?Your name\r\nT;2;25;;;;;\r\n' > TOP.DAT
cp TOP.DAT top.orig

start_shell
type_line "QSEDIT_HOME=$WORK $BIN MAIN"
check "configuration" wait_for 'Page 1 of 3' 5
send Enter Enter F2
check "level 1" wait_for 'Level: 1 .*Line  1 of  2' 3
check "a value too long for its field is marked" wait_for 'Minimum *: 12»' 2

# Typed, F2 (a beep: not a script field), cleared again, and through a
# nested level and back: nothing is left to save.
send PgDn Tab Tab Tab Tab Tab Tab
send -l Jim
send F2 C-x Tab
send PgUp Enter Enter Enter Enter
check "the F2 hint" wait_for 'Press F2 to edit the Script file' 2
send F2
check "level 2" wait_for 'Level: 2 ' 3
send Escape
check "back at level 1" wait_for 'Level: 1 ' 3
send Escape
check "no prompt: the change was taken back" wait_for 'Config File Editor' 3
check "TOP.DAT as it was" cmp TOP.DAT top.orig

# Kept this time, through F2 and the nested level: saved as shown, and the
# untouched minimum and script name keep their bytes.
send F2
check "level 1 again" wait_for 'Level: 1 ' 3
send PgDn Tab Tab Tab Tab Tab Tab
send -l Jim
send F2 Tab PgUp Enter Enter Enter Enter F2
check "level 2 again" wait_for 'Level: 2 ' 3
send Escape
check "back at level 1 again" wait_for 'Level: 1 ' 3
send Escape
check "save prompt" wait_for 'Exit Script Editor' 2
send Enter
check "back in the configuration" wait_for 'Config File Editor' 3
printf 'B;0;12345;99;SUB.DAT ;\r\n?Your name\r\nT;2;25;;Jim;;;\r\n' > top.want
check "TOP.DAT as shown" cmp TOP.DAT top.want

leave_to_shell
finish
