#!/usr/bin/env bash
# A configuration created, filled on all three pages, saved and opened again
# from the file listing; a wrong tag; a save that cannot be written; control
# bytes in a file.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1
mkdir -p SUB

start_shell
type_line "QSEDIT_HOME=$WORK $BIN"
wait_for 'Main Menu' 5

# --- create, fill, save ----------------------------------------------------
send b
check "name prompt" wait_for 'Editing:' 3
send -l newcfg
send Enter
check "page 1 of the new file" wait_for 'Page 1 of 3' 3
check "new file names its own script" wait_for 'NEWCFG.DAT' 2
send -l WELCOME
send Enter C-x
send -l SCRIPTS
send Enter Enter Enter
send -l Thanks
send Enter
check "Enter on the last field turns the page" wait_for 'Page 2 of 3' 2
send -l 10
send Enter
send -l 200
send Enter NPage
check "page 3" wait_for 'Page 3 of 3' 2
send -l 5
send Enter
send -l 4
send Enter Enter Enter Enter y Enter
sleep 0.3
send Escape
check "save prompt" wait_for 'Save the changes made - \[Y\]es; \[N\]o-resume edit; \[A\]bort-exit, no save\)' 2
check "prompt title" wait_for 'Exit Config Editor' 1
send Enter
check "back at the menu after saving" wait_for 'Main Menu' 3
printf '\r\n\r\n;QUERIOSCAN\r\nWELCOME\r\n4;10;200;;;;;;;;;\r\n5;;;;;\r\n1;0;0;0;;;0;;;0\r\n0;0;0;;;\r\n\r\n\r\nThanks\r\nSCRIPTS\r\nNEWCFG.DAT\r\n\r\n;0\r\n;;;;;0\r\n' > expected.bytes
check "file on disk byte for byte" cmp NEWCFG.CNF expected.bytes

# --- open it again from the listing, through SUB and back -------------------
send c
check "listing" wait_for 'file\(s\) found' 3
check "the new file is listed" wait_for 'NEWCFG.CNF' 1
send Down Down Down Enter
check "inside SUB" wait_for 'Path : C:.*SUB' 3
send Down Enter
check "back through the parent entry" wait_for 'NEWCFG.CNF' 3
send Enter
check "opened from the listing" wait_for 'WELCOME' 3
send Escape
check "unchanged file leaves without a prompt" wait_for 'Main Menu' 3
check "item A is now available" wait_for 'Edit Current .CNF File' 1
# "Edit Current" reads the file again from disk.
sed -i 's/WELCOME/CHANGED/' NEWCFG.CNF
send a
check "the current file is read afresh" wait_for 'CHANGED' 3
send Escape
wait_for 'Main Menu' 3
send Escape
wait_gone 'Main Menu' 3

# --- a wrong tag -------------------------------------------------------------
printf 'one\r\ntwo\r\nthree;NOTQUERIOSCAN\r\n' > WRONG.CNF
type_line "QSEDIT_HOME=$WORK $BIN wrong"
check "wrong-tag message" wait_for "Not a Querioscan Config File! - Check line 3 for ';QUERIOSCAN' tag." 5
send x
check "back to the menu after the message" wait_for 'Main Menu' 3
send Escape
wait_gone 'Main Menu' 3

# --- a save that cannot be written keeps the edits --------------------------
mkdir BAD.CNF
type_line "QSEDIT_HOME=$WORK $BIN"
wait_for 'Main Menu' 5
send b
wait_for 'Editing:' 3
send -l bad
send Enter
wait_for 'Page 1 of 3' 3
send -l KEEPME
send Enter Escape
wait_for 'Save the changes made' 2
send y Enter
check "failure is reported" wait_for 'Cannot save' 3
check "with a reason" wait_for 'is a directory' 1
send x
check "still editing with the edit kept" wait_for 'KEEPME' 2
check "still on page 1" wait_for 'Page 1 of 3' 1
rmdir BAD.CNF
send Escape
wait_for 'Save the changes made' 2
send Enter
check "saved once the cause is gone" wait_for 'Main Menu' 3
check "the kept edit reached the disk" grep -q KEEPME BAD.CNF
send Escape
wait_gone 'Main Menu' 3

# --- control bytes in a file show as glyphs ----------------------------------
type_line "stty -a > stty.before; clear"
printf '\r\n\r\n;QUERIOSCAN\r\nA\033[2J\033]2;PWNED\007B\033[31mC\r\n' > CTRL.CNF
type_line "QSEDIT_HOME=$WORK $BIN ctrl"
check "escape shown as a glyph" wait_for 'A←\[2J←\]2;PWNED•B←\[31.C' 5
check "window title unchanged" bash -c "! tmux -L $SOCK display -p -t t '#{pane_title}' | grep -q PWNED"
send Escape
check "back at the menu" wait_for 'Main Menu' 3
send Escape
check "ends" wait_gone 'Main Menu' 3
type_line "stty -a > stty.after; echo STTY-DONE"
wait_for STTY-DONE 3
check "terminal settings unchanged" cmp -s stty.before stty.after

finish
