#!/usr/bin/env bash
# What the program sends to the terminal: a typed character and a clock
# second cost a few bytes, each update goes out in one write, an idle second
# costs one system call besides the wait; terminals far too small for the
# screen get what fits of the notice (under valgrind when it is installed);
# a terminal name holding escape sequences is shown, not obeyed.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

PIPE="$WORK/out.bytes"
size() { stat -c %s "$PIPE" 2>/dev/null || echo 0; }

# tick: waits for the clock's next second to reach the terminal, then says
# how many bytes the pane has received so far.
tick() {
    local old i s
    old=$(size)
    for ((i = 0; i < 150; i++)); do
        s=$(size)
        if [ "$s" -gt "$old" ]; then
            sleep 0.05
            size
            return 0
        fi
        sleep 0.01
    done
    size
}

# no_reset N: the last N bytes hold no reset of the attributes (sgr0 or op
# of the terminal types used here).
no_reset() { ! tail -c "$1" "$PIPE" | grep -qaE $'\e\\[0?m|\e\\[39;49m|\e\\(B'; }

# --- bytes per typed character and per clock second -------------------------
start_shell
type_line "QSEDIT_HOME=$WORK $BIN"
wait_for 'Main Menu' 5
sleep 0.3
tmux -L "$SOCK" pipe-pane -t t -o "cat >> $PIPE"
t0=$(tick)
tick >/dev/null
tick >/dev/null
t3=$(tick)
title_clock=$((t3 - t0))
check "title screen: three clock seconds in at most 30 bytes (got $title_clock)" test "$title_clock" -le 30
check "title screen: the clock sends no reset" no_reset $title_clock

send b
wait_for 'Editing:' 3
send -l newcfg
send Enter
wait_for 'Page 1 of 3' 3
typed_max=0
for ch in W X Y; do
    s0=$(tick)
    send -l "$ch"
    sleep 0.3
    n=$(($(size) - s0))
    [ "$n" -gt "$typed_max" ] && typed_max=$n
    check "typed $ch: no reset" no_reset $n
done
check "a typed character costs at most 16 bytes (got $typed_max)" test "$typed_max" -le 16
check "the typed text is shown" wait_for 'WXY' 1
e0=$(tick)   # the first second after typing changes colours
e1=$(tick)
tick >/dev/null
e3=$(tick)
editor_clock=$((e3 - e1))
check "editing: two clock seconds in at most 44 bytes (got $editor_clock)" test "$editor_clock" -le 44
check "editing: the clock sends no reset" no_reset $((e3 - e0))
tmux -L "$SOCK" pipe-pane -t t
send Escape
wait_for 'Save the changes' 3
send a Enter
wait_for 'Main Menu' 3
send Escape
wait_gone 'Main Menu' 3

# --- write calls per update, system calls per idle second --------------------
if command -v strace >/dev/null; then
    TRACE="$WORK/trace"
    type_line "clear; QSEDIT_HOME=$WORK strace -o $TRACE $BIN; echo EXIT=\$?"
    if wait_for 'Main Menu' 10; then
        sleep 2.2
        send b
        wait_for 'Editing:' 3
        send -l other
        send Enter
        wait_for 'Page 1 of 3' 3
        for ch in A B C; do send -l "$ch"; sleep 0.2; done
        send F1
        sleep 0.5
        send Escape
        sleep 2.2
        send Escape
        wait_for 'Save the changes' 3
        send a Enter
        wait_for 'Main Menu' 3
        send Escape
        wait_for '^EXIT=0$' 5
        # Between the first and the last key: no two writes without a wait
        # or a read between them, and only the clock's write between two
        # idle waits.
        # The painter writes through a non-blocking description of the
        # terminal of its own (fd 1 opened again), where there is one.
        out_fd=$(sed -n 's|^openat(AT_FDCWD, "/proc/self/fd/1", O_WRONLY.*= \([0-9][0-9]*\)$|\1|p' "$TRACE" | head -1)
        out_fd=${out_fd:-1}
        most_writes=$(awk -v out="^write\\((1|$out_fd)," '/^read\(0,/ { if (!seen) seen = 1; last = NR } { line[NR] = $0 }
            END { run = 0; max = 0
                  for (i = 1; i <= last; i++) {
                      if (line[i] ~ /^read\(0,/) seen2 = 1
                      if (!seen2) continue
                      if (line[i] ~ out) { if (++run > max) max = run }
                      else if (line[i] ~ /^(poll|read)\(/) run = 0
                  }
                  print max }' "$TRACE")
        # The calls from a wait that ran out (an idle second) up to the
        # next such wait, when no key came between.
        idle_calls=$(awk '/^poll\(/ { t = $0; sub(/.*\], [0-9]+, /, "", t)
                                 if (t + 0 >= 200) { if (idle && !keyed && n > max) max = n
                                                     idle = $0 ~ /= 0 \(Timeout\)/; n = 0; keyed = 0; next } }
            /^read\(0,/ { keyed = 1 }
            { n++ }
            END { print max + 0 }' "$TRACE")
        updates=$(grep -cE "^write\((1|$out_fd)," "$TRACE")
        check "one write per update ($updates updates; at most $most_writes in a row)" test "$most_writes" -eq 1
        check "an idle second: the clock's write besides the wait (got $idle_calls calls)" test "$idle_calls" -eq 1
    else
        echo "note: strace cannot trace here; write calls not counted"
        send Escape
    fi
else
    echo "note: strace is not installed; write calls not counted"
fi

# --- terminals of one or two cells --------------------------------------------
# tiny_session W H: the program alone in a W x H window (a shell prompt does
# not fit), under valgrind when it is there.
VG_LOG="$WORK/valgrind.log"
tiny_session() {
    local run="$BIN"
    command -v valgrind >/dev/null && run="valgrind -q --error-exitcode=99 --log-file=$VG_LOG $BIN"
    tmux -L "$SOCK" kill-server >/dev/null 2>&1
    SOCK_N=$((SOCK_N + 1))
    SOCK="$SOCK_BASE-$SOCK_N"
    rm -f "$WORK/exit"
    tmux -L "$SOCK" -f /dev/null new-session -d -x "$1" -y "$2" -s t \
        "cd $WORK && env -i PATH=/usr/bin:/bin HOME=$WORK TERM=$TERM_NAME LANG=C.UTF-8 QSEDIT_HOME=$WORK $run; echo \$? > $WORK/exit; sleep 60"
    tmux -L "$SOCK" set -g status off >/dev/null
    tmux -L "$SOCK" set -g escape-time 0 >/dev/null
}
resize() { tmux -L "$SOCK" resize-window -t t -x "$1" -y "$2"; }
shows() { [ "$(screen)" = "$1" ]; }
wait_shows() {
    local i
    for ((i = 0; i < ${2:-5} * 20; i++)); do shows "$1" && return 0; sleep 0.05; done
    return 1
}

tiny_session 2 1
check "2x1 from the start: the notice's first two letters" wait_shows 'qs' 20
resize 1 1
check "1x1: one letter" wait_shows 'q' 5
resize 3 2
check "3x2: the start of each line" wait_shows $'qse\nPle' 5
resize 80 25
check "80x25 again: the menu" wait_for 'Main Menu' 5
send b
wait_for 'Editing:' 3
send -l tiny
send Enter
check "editing" wait_for 'Page 1 of 3' 3
send -l ABC
wait_for 'ABC' 2
resize 1 1
check "1x1 in the middle of an edit" wait_shows 'q' 5
resize 2 1
check "2x1 in the middle of an edit" wait_shows 'qs' 5
resize 80 25
check "the edit back" wait_for 'Page 1 of 3' 5
send -l DEF
check "the edit goes on with its text" wait_for 'ABCDEF' 3
send Escape
wait_for 'Save the changes' 3
send a Enter
wait_for 'Main Menu' 3
send Escape
for ((i = 0; i < 200; i++)); do [ -s "$WORK/exit" ] && break; sleep 0.05; done
check "ended normally (exit $(cat "$WORK/exit" 2>/dev/null))" test "$(cat "$WORK/exit" 2>/dev/null)" = 0
if command -v valgrind >/dev/null; then
    check "valgrind: no invalid reads or writes" bash -c "! grep -q 'Invalid' $VG_LOG"
else
    echo "note: valgrind is not installed; the tiny terminals ran without it"
fi

# --- a terminal name with escape sequences in it ------------------------------
start_shell
type_line "clear; TERM=\$'\\e[31mX\\e[0m\\e]0;T\\a' $BIN; echo EXIT=\$?"
check "the name shown as glyphs" wait_for '^qsedit: this terminal type is not known: ←\[31mX←\[0m←\]0;T•$' 5
check "the name's colour sequence not obeyed" bash -c "! tmux -L $SOCK capture-pane -p -e -t t | grep -q $'\e\\[31m'"
check "refused with status 1" wait_for '^EXIT=1$' 2

finish
