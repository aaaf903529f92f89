#!/usr/bin/env bash
# Every way out gives the terminal back: a termination signal, a hang-up,
# and Ctrl-Z with fg in between.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

# plain_run NAME [ARGS]: the program under a plain sh. An interactive bash
# puts its own terminal modes back after a job ended by a signal, which would
# hide whether the program did; sh leaves the terminal as the program left
# it. The modes before and after go to NAME.before and NAME.after, the exit
# status to NAME.status.
plain_run() {
    local name="$1"
    shift
    rm -f "$WORK/$name".*
    type_line "clear; echo MARK-$name; sh -c 'ulimit -c 0; stty -a > $WORK/$name.before; \"\$0\" \"\$@\"; echo \$? > $WORK/$name.status; stty -a > $WORK/$name.after' $BIN $*"
}
plain_pid() { pgrep -n -P "$(app_pid)"; }

# wait_file FILE [seconds]: until FILE has something in it.
wait_file() {
    local i
    for ((i = 0; i < ${2:-5} * 20; i++)); do
        [ -s "$1" ] && return 0
        sleep 0.05
    done
    return 1
}

# The terminal as plain_run NAME found it: the alternate screen left, the
# cursor shown, the modes as before.
given_back() {
    [ "$(tmux -L "$SOCK" display -p -t t '#{alternate_on}#{cursor_flag}')" = 01 ] &&
        cmp -s "$WORK/$1.before" "$WORK/$1.after"
}

# gone_within PID SECONDS: the process ended within that time. An ended
# process that its parent (tmux, on a loaded machine) has not reaped yet is a
# zombie, and counts as ended.
gone_within() {
    local i
    for ((i = 0; i < $2 * 20; i++)); do
        case "$(ps -o stat= -p "$1" 2>/dev/null)" in
        "" | Z*) return 0 ;;
        esac
        sleep 0.05
    done
    ps -o pid,stat,wchan:24,cmd -p "$1" >&2
    return 1
}

# wait_in WINDOW REGEX [seconds]: wait_for on another window of the session.
wait_in() {
    local i
    for ((i = 0; i < ${3:-5} * 20; i++)); do
        tmux -L "$SOCK" capture-pane -p -t "t:$1" 2>/dev/null | grep -qE -- "$2" && return 0
        sleep 0.05
    done
    return 1
}

# wait_coloured ROW REGEX: until the row, with its colours, matches.
wait_coloured() {
    local i
    for ((i = 0; i < 40; i++)); do
        tmux -L "$SOCK" capture-pane -p -e -t t | sed -n "$1p" | grep -q -- "$2" && return 0
        sleep 0.05
    done
    return 1
}

# --- every signal whose default action ends the process ---------------------
# Each ends the program the normal way: the terminal given back, then the
# signal again, so that the exit status shows it.
# A fresh shell for each: one left with a raw terminal would spoil the next.
for sig in TERM HUP INT QUIT USR1 USR2 ALRM VTALRM PROF XCPU SYS TRAP IO PWR STKFLT RTMIN RTMAX; do
    start_shell
    plain_run "$sig"
    if ! wait_for 'Main Menu' 5; then
        check "$sig: running" false
        continue
    fi
    kill -s "$sig" "$(plain_pid)"
    check "$sig: ended" wait_file "$WORK/$sig.status" 3
    check "$sig: the exit status shows the signal" test "$(cat "$WORK/$sig.status")" = $((128 + $(kill -l "$sig")))
    check "$sig: terminal given back" given_back "$sig"
    check "$sig: the shell's screen back" wait_for "^MARK-$sig" 1
done

# --- at the "Press any key" prompt, which reads the key raw -------------------
start_shell
plain_run prompt nosuch
check "prompt shown" wait_for '^Press any key to Terminate$' 5
kill -TERM "$(plain_pid)"
check "prompt: ended" wait_file "$WORK/prompt.status" 3
check "prompt: the exit status shows SIGTERM" test "$(cat "$WORK/prompt.status")" = 143
check "prompt: modes as before" given_back prompt

# --- while the screen is being set up ----------------------------------------
# gdb holds the program in its first terminfo number look-up, which comes
# after the terminal's modes were changed, and sends SIGHUP there.
if command -v gdb >/dev/null; then
    start_shell
    rm -f "$WORK"/setup.*
    type_line "clear; sh -c 'stty -a > $WORK/setup.before; read go; \"\$0\"; echo \$? > $WORK/setup.status; stty -a > $WORK/setup.after' $BIN"
    wait_file "$WORK/setup.before" 3
    shpid=$(app_pid)
    for i in $(seq 1 40); do pgrep -P "$shpid" >/dev/null || break; sleep 0.05; done
    timeout 20 gdb -q -nx -batch -p "$shpid" -ex 'set breakpoint pending on' -ex 'set follow-fork-mode child' \
        -ex 'handle SIGHUP nostop noprint pass' -ex 'break tigetnum' -ex continue -ex delete -ex 'signal SIGHUP' \
        </dev/null >"$WORK/setup.gdb" 2>&1 &
    gdbpid=$!
    for i in $(seq 1 100); do grep -q pending "$WORK/setup.gdb" && break; sleep 0.05; done
    type_line go
    check "set-up: ended" wait_file "$WORK/setup.status" 10
    check "set-up: held after the modes changed" grep -q 'Breakpoint 1, .*tigetnum ()' "$WORK/setup.gdb"
    check "set-up: the exit status shows SIGHUP" test "$(cat "$WORK/setup.status")" = 129
    check "set-up: modes as before" cmp -s "$WORK/setup.before" "$WORK/setup.after"
    wait "$gdbpid"
fi

# --- the fatal-signal path ------------------------------------------------------
# A string sequence half written when the program dies (begun here from
# outside): unless the restore ends it first, the terminal swallows the
# restore as the string's contents.
start_shell
type_line "clear; echo DCS-TEST; $BIN"
check "running for the half-written string" wait_for 'Main Menu' 5
printf '\033Pq' >"$(tmux -L "$SOCK" display -p -t t '#{pane_tty}')"
kill -SEGV "$(app_pid)"
check "screen back after a half-written string" wait_for '^DCS-TEST' 3
check "the cursor shown after a half-written string" test "$(tmux -L "$SOCK" display -p -t t '#{alternate_on}#{cursor_flag}')" = 01

# --- an end asked for from outside is not held up by keys already typed ------
# Letters typed into a number field are refused, each with a beep of a timer
# tick (55 ms): acted on one by one, 60 of them would take over 3 s.
printf '\r\n\r\n;QUERIOSCAN\r\nW\r\n4;10;200;;;;;;;;;\r\n5;;;;;\r\n1;0;0;0;;;0;;;0\r\n0;0;0;;;\r\n\r\n\r\nBye\r\nC:\\\r\nX.DAT\r\n\r\n;0\r\n;;;;;0\r\n' >"$WORK/KEYS.CNF"
refused=$(printf 'x%.0s' $(seq 1 60))
start_shell
type_line "clear; cd $WORK && QSEDIT_HOME=$WORK $BIN KEYS"
check "configuration for the queued keys" wait_for 'Page 1 of 3' 5
send PgDn
check "page with the number fields" wait_for 'Min Security Level' 3
send -l "$refused"
sleep 0.2
pid=$(app_pid)
kill -TERM "$pid"
check "SIGTERM acted on at once, whatever keys wait" gone_within "$pid" 1
# The same when the window is closed (SIGHUP), with more keys waiting.
tmux -L "$SOCK" new-window -d -t t: -n keys "cd $WORK && QSEDIT_HOME=$WORK exec $BIN KEYS"
check "started in a window to close" wait_in keys 'Page 1 of 3' 5
pid=$(tmux -L "$SOCK" display -p -t t:keys '#{pane_pid}')
tmux -L "$SOCK" send-keys -t t:keys PgDn
wait_in keys 'Min Security Level' 3 >/dev/null
tmux -L "$SOCK" send-keys -t t:keys -l "$refused$refused$refused"
sleep 0.2
tmux -L "$SOCK" kill-window -t t:keys
check "a closed window ends it at once, whatever keys wait" gone_within "$pid" 1

# --- stopped and continued from outside --------------------------------------
# The shell takes the terminal back in line mode and writes its prompt over
# the screen. Continued in the background the program draws nothing (not
# even the clock); fg gives it the terminal again, in raw mode, drawn anew.
start_shell
type_line "clear; $BIN"
check "running for the stop" wait_for 'Main Menu' 5
pid=$(app_pid)
kill -STOP "$pid"
check "stopped: the shell's prompt" wait_for 'Stopped' 3
kill -CONT "$pid"
sleep 1.2
check "nothing drawn from the background" bash -c "tmux -L $SOCK capture-pane -p -t t | grep -A1 Stopped | tail -1 | grep -qx '\\$ *'"
type_line fg
check "drawn anew on fg" wait_gone 'Stopped' 3
check "the frame's top row drawn again" bash -c "tmux -L $SOCK capture-pane -p -t t | sed -n 1p | grep -q '^╔═'"
send Down
check "keys read raw again after the stop" wait_coloured 10 $'46m Create NEW'
send Escape
check "ends after the stop" wait_gone 'Main Menu' 3

# Ctrl-Z, then bg: ended from the background, the program gives the
# terminal back at once instead of stopping for it (SIGTTOU).
type_line "clear; $BIN"
check "running for bg" wait_for 'Main Menu' 5
pid=$(app_pid)
send C-z
check "suspended for bg" wait_for 'Stopped' 3
type_line bg
sleep 0.3
type_line "kill -TERM %1"
check "ended from the background" gone_within "$pid" 2

# Without a job-control shell: something else puts the terminal in line mode
# and writes on it while the program is stopped; SIGCONT alone gives it back.
tmux -L "$SOCK" new-window -d -t t: -n bare "$BIN"
check "started without a shell" wait_in bare 'Main Menu' 5
pid=$(tmux -L "$SOCK" display -p -t t:bare '#{pane_pid}')
tty=$(tmux -L "$SOCK" display -p -t t:bare '#{pane_tty}')
kill -STOP "$pid"
stty -F "$tty" sane
printf 'WRITTEN-WHILE-STOPPED\r\n' >"$tty"
check "line mode while stopped" bash -c "stty -F $tty -a | grep -qw icanon"
kill -CONT "$pid"
check "raw mode again on SIGCONT" bash -c "for i in \$(seq 1 40); do stty -F $tty -a | grep -qw -- -icanon && exit 0; sleep 0.05; done; exit 1"
check "drawn anew on SIGCONT" bash -c "for i in \$(seq 1 40); do tmux -L $SOCK capture-pane -p -t t:bare | grep -q WRITTEN || exit 0; sleep 0.05; done; exit 1"
tmux -L "$SOCK" send-keys -t t:bare Escape
check "ends after SIGCONT" gone_within "$pid" 3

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
# vt100's strings carry padding ("$<2>"); the emergency path sends none.
type_line "clear; echo FATAL-VT100; TERM=vt100 $BIN"
check "vt100: running for the fatal signal" wait_for 'Main Menu' 5
kill -SEGV "$(app_pid)"
# No alternate screen on a vt100: the program's screen stays, the shell follows.
check "vt100: the shell back after SIGSEGV" wait_for 'Segmentation fault' 3
check "vt100: no padding shown as text" wait_gone '\$<' 1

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
# user's screen is back (written here from outside with gdb). Not against
# the sanitized build: gdb puts the string it passes into the program's
# heap, and the leak check would report it.
if command -v gdb >/dev/null && [ -z "${QS_E2E_SANITIZED:-}" ]; then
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
tmux -L "$SOCK" new-window -d -t t: -n gone "exec $BIN"
sleep 0.7
pid=$(tmux -L "$SOCK" display -p -t t:gone '#{pane_pid}')
check "started in a second window" test -n "$pid"
tmux -L "$SOCK" kill-window -t t:gone
check "ended when its terminal went away" gone_within "$pid" 2

finish
