#!/usr/bin/env bash
# Text pasted from the desktop into a terminal that brackets it: the editor
# asks for the marks, a paste holding ";", Esc and line breaks goes into a
# field as text (nothing of it acts as a key), and lines pasted onto an empty
# line become comment lines. The marks are taken back on the way out.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\nWELCOME\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nP.DAT\r\n' > P.CNF
printf 'B;0;;;;\r\n#last\r\n' > P.DAT

paste_text() {   # paste_text TEXT: as a terminal pastes it, in its marks when asked for them
    tmux -L "$SOCK" set-buffer -b qs -- "$1"
    tmux -L "$SOCK" paste-buffer -p -d -b qs -t t
}

start_shell
type_line "cd $WORK && QSEDIT_HOME=$WORK $BIN P.CNF"
check "configuration" wait_for 'Config File Editor' 5

# Into the script's Branch line: the "Script to run if" field takes text, and
# a ";" would split it, so the ";" is left out, with a notice. Unmarked, the
# Esc [ A would be the Up key and the line break Enter.
send Enter Enter F2
check "the script" wait_for 'Script File Editor' 3
send Enter Enter Enter Enter
paste_text $'NEXT;.DAT\x1b[A\nrest'
check "the notice says what was left out" wait_for 'Pasted text: .* left out' 3
check "the field holds the text, the Esc and the line break did nothing" wait_for 'NEXT\.DAT\[A REST|NEXT\.DAT\[A rest' 2
check "still on the same line" wait_for 'Line  1 of  2' 1

# Onto a new, empty line: two pasted lines are offered as comment lines.
send M-i
check "an empty line" wait_for 'Line  2 of  3' 3
paste_text $'hello; world\nsecond line'
check "the offer" wait_for '2 lines were pasted' 3
send Enter
check "inserted" wait_for 'Line  3 of  4' 3
send Escape
check "save prompt" wait_for 'Save' 3
send y Enter
check "back in the configuration" wait_for 'Config File Editor' 3
expect "the comment lines and the field were saved" grep -q $'^#hello; world\r$' P.DAT
expect "the second pasted line too" grep -q $'^#second line\r$' P.DAT
leave_to_shell
# A terminal still asked for the marks would hand them to the next program.
type_line "cat -v"
sleep 0.3
paste_text "plain"
send Enter C-d
check "the shell's next program gets the paste without marks" wait_for '^plain$' 3
expect "and no mark at all" bash -c "! tmux -L $SOCK capture-pane -p -t t | grep -q '200~'"
finish
