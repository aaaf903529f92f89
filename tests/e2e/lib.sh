# Helpers for the end-to-end tests: each test drives the real binary in a
# private tmux server (its own socket, so tests can run in parallel).
set -u
# tmux and grep must see UTF-8, whatever the calling environment has.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
BIN="${1:?usage: test.sh path/to/qsedit}"
BIN="$(cd "$(dirname "$BIN")" && pwd)/$(basename "$BIN")"
SOCK_BASE="qs-e2e-$$-$RANDOM"
SOCK_N=0
SOCK="$SOCK_BASE-0"
WORK="$(mktemp -d /tmp/qs-e2e.XXXXXX)"
FAILS=0
PASSES=0
TERM_NAME="${QS_E2E_TERM:-tmux-256color}"

# Where tmux -L keeps its sockets; a killed server leaves its socket behind.
SOCK_DIR="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"

# stop_servers: ends every tmux server this test started and removes their
# sockets.
stop_servers() {
    local i
    for ((i = 0; i <= SOCK_N; i++)); do
        tmux -L "$SOCK_BASE-$i" kill-server >/dev/null 2>&1
        rm -f "$SOCK_DIR/$SOCK_BASE-$i"
    done
    return 0
}

cleanup() {
    stop_servers
    # The shells may still be writing their history as they go.
    rm -rf "$WORK" 2>/dev/null || { sleep 0.5; rm -rf "$WORK" 2>/dev/null; }
    return 0
}
trap cleanup EXIT

# start_shell [width height]: a plain shell in an 80x25 window.
start_shell() {
    local w="${1:-80}" h="${2:-25}"
    # A fresh server for every session: a server that is still shutting down
    # would refuse the new one.
    tmux -L "$SOCK" kill-server >/dev/null 2>&1
    SOCK_N=$((SOCK_N + 1))
    SOCK="$SOCK_BASE-$SOCK_N"
    tmux -L "$SOCK" -f /dev/null new-session -d -x "$w" -y "$h" -s t \
        "env -i PATH=/usr/bin:/bin HOME=$WORK TERM=$TERM_NAME LANG=C.UTF-8 PS1='$ ' bash --norc --noprofile"
    tmux -L "$SOCK" set -g default-terminal "$TERM_NAME" >/dev/null
    tmux -L "$SOCK" set -g escape-time 0 >/dev/null
    tmux -L "$SOCK" set -g status off >/dev/null
    wait_for '^\$' 5 >/dev/null
}

# The program started from this test's shell (never one of another test).
app_pid() {
    local shell_pid
    shell_pid=$(tmux -L "$SOCK" display -p -t "${1:-t}" '#{pane_pid}')
    pgrep -n -P "$shell_pid"
}

send() { tmux -L "$SOCK" send-keys -t t "$@"; }
type_line() { tmux -L "$SOCK" send-keys -t t -l "$1"; tmux -L "$SOCK" send-keys -t t Enter; }
screen() { tmux -L "$SOCK" capture-pane -p -t t; }
screen_colours() { tmux -L "$SOCK" capture-pane -p -e -t t; }
row() { screen | sed -n "${1}p"; }

# wait_for REGEX [seconds]: until the screen matches.
wait_for() {
    local re="$1" secs="${2:-5}" i
    for ((i = 0; i < secs * 20; i++)); do
        if screen | grep -qE -- "$re"; then return 0; fi
        sleep 0.05
    done
    return 1
}

# wait_gone REGEX [seconds]: until the screen no longer matches.
wait_gone() {
    local re="$1" secs="${2:-5}" i
    for ((i = 0; i < secs * 20; i++)); do
        if ! screen | grep -qE -- "$re"; then return 0; fi
        sleep 0.05
    done
    return 1
}

# expect "description" command...: a check with no screen to show.
expect() {
    local what="$1"
    shift
    if "$@"; then
        PASSES=$((PASSES + 1))
    else
        FAILS=$((FAILS + 1))
        echo "FAIL: $what"
        return 1
    fi
}

check() {   # check "description" command...
    local what="$1"
    shift
    if expect "$what" "$@"; then :; else
        echo "----- screen -----"
        screen
        echo "------------------"
    fi
}

# From the configuration editor with nothing left to save: Esc to the main
# menu, Esc out to the shell.
leave_to_shell() {
    send Escape
    check "main menu" wait_for 'Main Menu' 3
    send Escape
    wait_for '^\$' 3 >/dev/null
}

finish() {
    echo "$PASSES passed, $FAILS failed"
    [ "$FAILS" -eq 0 ]
}
