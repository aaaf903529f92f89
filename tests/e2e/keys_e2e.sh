#!/usr/bin/env bash
# Keys as real terminals send them reach the editor: under tmux with the
# terminal types tmux-256color, screen and xterm-256color.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

cursor() { tmux -L "$SOCK" display -p -t t '#{cursor_x},#{cursor_y}'; }
# wait_cursor X,Y: until the cursor stands there (a loaded machine is slow).
wait_cursor() {
    local i
    for ((i = 0; i < 60; i++)); do
        [ "$(cursor)" = "$1" ] && return 0
        sleep 0.05
    done
    echo "cursor at $(cursor), expected $1"
    return 1
}

for term in tmux-256color screen xterm-256color; do
    TERM_NAME=$term
    start_shell
    type_line "QSEDIT_HOME=$WORK $BIN"
    wait_for 'Main Menu' 5
    send b
    check "$term: name prompt" wait_for 'Editing:' 3
    send -l keys
    send Enter
    check "$term: page 1" wait_for 'Page 1 of 3' 3
    # Field 1 is at row 10, column 3 (0-based x 2, y 9).
    send -l "one two"
    send Home
    check "$term: Home" wait_cursor 2,9
    send C-Right
    check "$term: Ctrl-Right to the next word" wait_cursor 6,9
    send End
    check "$term: End" wait_cursor 9,9
    send C-Left
    check "$term: Ctrl-Left from the end onto the last word" wait_cursor 8,9
    send C-Left
    check "$term: Ctrl-Left to the end of the previous word" wait_cursor 4,9
    send IC
    check "$term: Ins shows on the status line" wait_for 'ins: ON' 2
    send F1
    check "$term: F1 opens the field's help" wait_for 'The Drive:.Path.FileName of the file to be displayed' 2
    send Escape
    check "$term: help closed" wait_gone 'The Drive:.Path.FileName of the file' 2
    send NPage
    check "$term: PgDn shows page 2" wait_for 'Page 2 of 3' 2
    send BTab
    check "$term: Shift-Tab wraps to Clear Alias" wait_cursor 15,21
    send Escape
    check "$term: the change asks to be saved" wait_for 'Save the changes made' 2
    send a Enter
    check "$term: back at the menu" wait_for 'Main Menu' 2
    send Escape
    check "$term: ended" wait_gone 'Main Menu' 2
done

# Keys that pile up arrive 512 bytes to a read. Here the read ends just after
# the Esc of a Home key, and a refused Left beeps for 55 ms before that Esc is
# looked at: the rest of its sequence was in the terminal all that time, so
# the key is Home, not a lone Esc that would leave the page for the save prompt.
TERM_NAME=tmux-256color
start_shell
type_line "QSEDIT_HOME=$WORK $BIN"
wait_for 'Main Menu' 5
send b
wait_for 'Editing:' 3
send -l piled
send Enter
check "piled keys: page 1" wait_for 'Page 1 of 3' 3
burst="x"$'\e[D\e[D'
for ((i = 0; i < 172; i++)); do burst+=$'\e[H'; done
send -l "$burst"
sleep 1.5
check "piled keys: no Esc made of a cut Home key" wait_gone 'Save the changes made' 1
check "piled keys: still on page 1 with the typed x" eval 'row 10 | grep -q "^║ X "'

finish
