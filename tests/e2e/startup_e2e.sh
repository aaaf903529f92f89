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

# --- not on a terminal, and names that are too long ---------------------------
out=$("$BIN" </dev/null 2>&1 >/dev/null); rc=$?
check "not on a terminal: one line and a non-zero exit" test "$rc" -ne 0 -a "$(printf '%s\n' "$out" | wc -l)" -eq 1
out=$("$BIN" "$(printf 'a%.0s' $(seq 1 79))" 2>&1); rc=$?
check "a name over 78 characters is refused" test "$rc" -ne 0 -a -n "$out"
check "--version" bash -c "'$BIN' --version | grep -q '^qsedit 1.01'"
check "--help" bash -c "'$BIN' --help | grep -q '/MONO'"

finish
