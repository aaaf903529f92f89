#!/usr/bin/env bash
# Find across every script the configuration reaches, in a real terminal:
# the results, Enter opening the script in the next level at the line, an
# edit there saved to that file alone, and the changes view naming the
# changed field with the arrow a terminal draws (a glyph in UTF-8, ">" on a
# terminal of plain ASCII).
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
printf '>Welcome\r\nB;0;;;SUB.DAT;\r\n#needle in top\r\nB;1;;;OTHER.DAT;\r\n' > TOP.DAT
printf '#one\r\n>a needle here\r\n' > SUB.DAT
printf '#x\r\n#NEEDLE\r\n' > OTHER.DAT
printf '#needle, but nothing runs this script\r\n' > ASIDE.DAT
cp TOP.DAT top.orig
cp OTHER.DAT other.orig

start_shell
type_line "QSEDIT_HOME=$WORK $BIN MAIN"
check "configuration" wait_for 'Page 1 of 3' 5
send Enter Enter F2
check "level 1" wait_for 'Level: 1 .*Line  1 of  4' 3

send M-f
check "where to look" wait_for 'Every script the configuration reaches' 2
send e
check "the text" wait_for 'Text to find' 2
send -l needle
send Enter
check "the results" wait_for 'Lines holding "needle" in the scripts the configuration reaches' 2
check "this script's line" wait_for 'TOP\.DAT    line  3:  #needle in top' 1
check "a script it runs" wait_for 'SUB\.DAT    line  2:  >a needle here' 1
check "a script run further down" wait_for 'OTHER\.DAT  line  2:  #NEEDLE' 1
check "no script nothing runs" wait_gone 'ASIDE' 1

send Down Enter
check "the script in level 2 at its line" wait_for 'Level: 2 .*Line  2 of  2' 2
check "which is SUB.DAT" wait_for 'Editing: SUB\.DAT' 1
send Tab End
send -l ' too'
send Tab F5
check "the change named by its field" wait_for 'Text: "a needle here" → "a needle here too"' 2
check "the lines as stored below" wait_for 'now: >a needle here too' 1
send Escape Escape
check "save prompt" wait_for 'Exit Script Editor' 2
send Y Enter
check "back in level 1" wait_for 'Editing: TOP\.DAT' 3
expect "SUB.DAT saved with the edit" grep -q $'^>a needle here too\r$' SUB.DAT
expect "TOP.DAT untouched" cmp -s TOP.DAT top.orig
expect "OTHER.DAT untouched" cmp -s OTHER.DAT other.orig

# Alt-N shows the list again, searched afresh, the bar on the next line.
send M-n
check "the list again" wait_for 'SUB\.DAT    line  2:  >a needle here too' 2
send Enter
check "the line after the one chosen" wait_for 'Editing: OTHER\.DAT' 2
check "at its line" wait_for 'Level: 2 .*Line  2 of  2' 1
send Escape Escape
check "back in the configuration" wait_for 'Config File Editor' 3
leave_to_shell

# A terminal of plain ASCII: the arrow is ">".
type_line "LANG=C TERM=vt100 QSEDIT_HOME=$WORK $BIN MAIN"
check "configuration (vt100)" wait_for 'Page 1 of 3' 5
send -l X
send Enter F5
check "the arrow in ASCII" wait_for 'Welcome Screen to be displayed before continue prompt: \(empty\) > "X"' 2
send Escape Escape
check "save prompt (vt100)" wait_for 'Exit Config Editor' 2
send A Enter
leave_to_shell
expect "MAIN.CNF untouched" grep -q 'TOP.DAT' MAIN.CNF

finish
