#!/usr/bin/env bash
# No way out is held by a standard error that takes nothing: a pipe that is
# full and never read. A termination and a hang-up still write the rescue,
# give the terminal back and end within a second; a crash within two.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\nOLD\r\n' > MAIN.CNF
cp MAIN.CNF main.orig

# The test holds the only reader of the pipe and never reads from it; the
# pipe is filled until it takes no more, before the program is started.
mkfifo "$WORK/pipe"
exec 3<>"$WORK/pipe"
dd if=/dev/zero of="$WORK/pipe" bs=4096 count=4096 oflag=nonblock 2>/dev/null
full() { ! dd if=/dev/zero of="$WORK/pipe" bs=1 count=1 oflag=nonblock 2>/dev/null; }
expect "the pipe is full" full

# gone_within PID SECONDS: as in the signal test, a zombie counts as ended.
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

n=0
for sig in TERM HUP SEGV; do
    limit=1
    [ $sig = SEGV ] && limit=2
    n=$((n + 1))
    start_shell
    type_line "clear; cd $WORK; ulimit -c 0; QSEDIT_HOME=$WORK $BIN MAIN 2>$WORK/pipe; echo STATUS=\$?"
    check "SIG$sig: configuration" wait_for 'Page 1 of 3' 5
    send -l "HELD$sig"
    send Tab
    check "SIG$sig: typed" wait_for "HELD$sig" 2
    pid=$(app_pid)
    kill -s "$sig" "$pid"
    check "SIG$sig: ended within ${limit} s" gone_within "$pid" "$limit"
    check "SIG$sig: ended by its signal" wait_for "STATUS=$((128 + $(kill -l "$sig")))" 2
    check "SIG$sig: the terminal given back" test "$(tmux -L "$SOCK" display -p -t t '#{alternate_on}')" = 0
    rescue=MAIN.CNF.save
    [ $n -gt 1 ] && rescue=MAIN.CNF.save.$((n - 1))
    check "SIG$sig: the edits rescued" grep -q "HELD$sig" "$rescue"
    # Whatever it could not say is lost, not waited for.
    expect "SIG$sig: the pipe still full" full
done
check "the original untouched" cmp MAIN.CNF main.orig
exec 3>&-
finish
