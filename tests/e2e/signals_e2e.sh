#!/usr/bin/env bash
# Every way out gives the terminal back: a termination signal, a hang-up,
# and Ctrl-Z with fg in between.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

start_shell
type_line "echo MARKER; stty -a > $WORK/stty.before"
wait_for MARKER 3
type_line "$BIN"
check "running" wait_for 'Main Menu' 5
pid=$(app_pid)
kill -TERM "$pid"
check "screen back after SIGTERM" wait_for 'MARKER' 3
check "title gone" wait_gone 'Main Menu' 2
type_line "stty -a > $WORK/stty.after; echo DONE"
wait_for DONE 3
check "stty as before after SIGTERM" cmp -s "$WORK/stty.before" "$WORK/stty.after"

# A fatal signal: only the emergency path can give the terminal back.
type_line "clear; echo FATAL-TEST; $BIN"
check "running for the fatal signal" wait_for 'Main Menu' 5
kill -SEGV "$(app_pid)"
check "screen back after SIGSEGV" wait_for 'FATAL-TEST' 3
type_line "stty -a > $WORK/stty.fatal; echo FATAL-DONE"
wait_for FATAL-DONE 3
check "stty as before after SIGSEGV" cmp -s "$WORK/stty.before" "$WORK/stty.fatal"

# Ctrl-Z suspends with the shell's screen back; fg redraws everything.
type_line "clear; echo SUSPEND-TEST; $BIN"
check "running again" wait_for 'Main Menu' 5
send C-z
check "shell back on Ctrl-Z" wait_for 'SUSPEND-TEST' 3
check "job stopped" wait_for 'Stopped' 3
type_line "stty -a > $WORK/stty.suspended; fg"
check "full redraw after fg" wait_for 'Main Menu' 3
check "frame redrawn" wait_for '╔═' 1
send Escape
check "ends" wait_gone 'Main Menu' 3
check "stty as before while suspended" cmp -s "$WORK/stty.before" "$WORK/stty.suspended"

# What is written to stderr while the screen is up is held until the
# user's screen is back (written here from outside with gdb).
if command -v gdb >/dev/null; then
    type_line "clear; $BIN"
    check "running for the stderr test" wait_for 'Main Menu' 5
    pid=$(app_pid)
    gdb -p "$pid" -batch -ex 'call (long)write(2, "LIBRARY-NOISE\n", 14)' >/dev/null 2>&1
    sleep 0.3
    check "nothing garbles the screen" bash -c "! tmux -L $SOCK capture-pane -p -t t | grep -q LIBRARY-NOISE"
    check "the screen is intact" wait_for 'Main Menu' 1
    send Escape
    check "held text shown after exit" wait_for '^LIBRARY-NOISE' 3
fi

# The terminal goes away: the program ends instead of spinning.
tmux -L "$SOCK" new-window -d -t t -n gone "exec $BIN"
sleep 0.7
pid=$(tmux -L "$SOCK" display -p -t t:gone '#{pane_pid}')
check "started in a second window" test -n "$pid"
tmux -L "$SOCK" kill-window -t t:gone
for i in $(seq 1 40); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
check "ended when its terminal went away" bash -c "! kill -0 $pid 2>/dev/null"

finish
