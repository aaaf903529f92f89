#!/usr/bin/env bash
# Lists moved by the terminal's own scrolling look exactly as lists drawn
# cell by cell: the same keys go to two sessions side by side, one on a
# terminal type as it is, one on the same type without its scroll region and
# line insert and delete, and after every key the two screens are the same,
# colours included. Moving the line list of a 99-line script by one line
# past its bottom row writes a fraction of what drawing it takes.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

# The same look as terminals_e2e.sh compares: of a blank only its background,
# reverse video and underline.
looks() {
    LC_ALL=C awk '
    function sgr(params,   n, p, i) {
        n = split(params, p, ";")
        if (n == 0) { n = 1; p[1] = 0 }
        for (i = 1; i <= n; i++) {
            v = p[i] + 0
            if (v == 0) { fg = "d"; bg = "d"; rev = ""; ul = ""; oth = "" }
            else if (v == 7) rev = "r"
            else if (v == 4) ul = "u"
            else if (v < 10) oth = oth v
            else if (v == 38 || v == 48) { if (v == 38) fg = p[i + 2]; else bg = p[i + 2]; i += 2 }
            else if (v == 39) fg = "d"
            else if (v == 49) bg = "d"
            else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) fg = v
            else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) bg = v
        }
    }
    BEGIN { fg = "d"; bg = "d"; rev = ""; ul = ""; oth = "" }
    {
        out = ""; line = $0
        while (line != "") {
            if (match(line, /^\033\[[0-9;]*m/)) {
                sgr(substr(line, 3, RLENGTH - 3))
                line = substr(line, RLENGTH + 1)
                continue
            }
            c = substr(line, 1, 1)
            line = substr(line, 2)
            if (c < " ") out = out c
            else if (c == " ") out = out "[" bg rev ul "] "
            else out = out "[" fg "/" bg rev ul oth "]" c
        }
        print out
    }'
}

# The screen of session S as it looks, without what changes by itself: the
# clock and the free-memory figure.
snap_of() {
    tmux -L "$1" capture-pane -p -e -t t | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/; s/[0-9]{4,}/nnnn/g' | looks
}

# settle S: until session S's screen has stopped changing.
settle() {
    local i last="" now
    for ((i = 0; i < 40; i++)); do
        now=$(snap_of "$1")
        [ "$now" = "$last" ] && return 0
        last=$now
        sleep 0.05
    done
}

# A 99-line script of the usual kinds, and a configuration that begins it.
mkdir -p list
printf '\r\n\r\n;QUERIOSCAN\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nLIST.DAT\r\n' > list/LIST.CNF
for ((i = 0; i < 98; i++)); do
    case $((i % 5)) in
        0) printf '#a comment line\r\n' ;;
        1) printf '?What is your name?\r\nT;1;25;;;;;\r\n' ;;
        2) printf 'B;0;;;[END];\r\n' ;;
        3) printf 'M;3;;1;10;\r\n' ;;
        4) printf '$\r\n' ;;
    esac
done > list/LIST.DAT
printf ':END\r\n' >> list/LIST.DAT

# The keys, each compared after; KEY*N: N presses, compared after the last.
keys=(PPage NPage NPage M-l 'Down*17' Down Down Down 'Up*17' Up Up 'NPage*2' End Home Escape F1 Escape NPage)

for term in xterm-256color tmux-256color vt100; do
    # The same type without any way of moving lines.
    infocmp -1 -x "$term" | sed -E '/^\s*(csr|ind|ri|indn|rin|il|il1|dl|dl1)=/d; /^[^#[:space:]]/s/^[^|,]*/still/' > still.src
    rm -rf terminfo
    tic -x -o "$WORK/terminfo" still.src 2>/dev/null
    if ! TERMINFO="$WORK/terminfo" infocmp still >/dev/null 2>&1; then
        check "$term: a type without its scrolling compiled" false
        continue
    fi
    start_shell
    moving=$SOCK
    pipe="$WORK/moving.out"
    : > "$pipe"
    tmux -L "$moving" pipe-pane -o -t t "cat >> $pipe"
    type_line "cd $WORK/list && TERM=$term QSEDIT_HOME=$WORK/list $BIN LIST"
    SOCK=none   # start_shell ends the session it takes over from
    start_shell
    still=$SOCK
    type_line "cd $WORK/list && TERMINFO=$WORK/terminfo TERM=still QSEDIT_HOME=$WORK/list $BIN LIST"
    for s in "$moving" "$still"; do
        SOCK=$s
        check "$term: the configuration" wait_for 'Page 1 of 3' 5
        send Enter Enter F2
        check "$term: the script" wait_for 'Level: 1' 5
    done
    same=0
    for ((k = 0; k < ${#keys[@]}; k++)); do
        key=${keys[$k]%%\**}
        times=1
        [ "$key" != "${keys[$k]}" ] && times=${keys[$k]#*\*}
        for s in "$moving" "$still"; do
            for ((i = 0; i < times; i++)); do tmux -L "$s" send-keys -t t "$key"; done
        done
        settle "$moving"
        settle "$still"
        # The clock may have ticked in one of them between the two looks.
        if [ "$(snap_of "$moving")" != "$(snap_of "$still")" ]; then
            sleep 0.3
            settle "$moving"
            settle "$still"
        fi
        if [ "$(snap_of "$moving")" = "$(snap_of "$still")" ]; then
            same=$((same + 1))
        else
            check "$term: key $k (${keys[$k]}) shows the same screen with and without scrolling" false
            diff <(snap_of "$still") <(snap_of "$moving") | head -6 | cut -c1-200
            break
        fi
    done
    expect "$term: every key's screen the same with and without scrolling ($same of ${#keys[@]})" test "$same" = "${#keys[@]}"

    # One line past the bottom row of the line list, right after a clock
    # tick so that only the key writes.
    SOCK=$moving
    send M-l
    wait_for 'Lines of LIST.DAT' 3 >/dev/null
    for ((i = 0; i < 17; i++)); do send Down; done
    settle "$moving"
    before=$(stat -c %s "$pipe")
    for ((i = 0; i < 150 && $(stat -c %s "$pipe") == before; i++)); do sleep 0.01; done
    sleep 0.05
    before=$(stat -c %s "$pipe")
    send Down
    wait_for ' 2-19 of 99' 3 >/dev/null
    settle "$moving"
    bytes=$(( $(stat -c %s "$pipe") - before ))
    echo "$term: the list moved by one line in $bytes bytes"
    expect "$term: the list moved by one line in at most 300 bytes ($bytes)" test "$bytes" -le 300
    tmux -L "$moving" kill-server >/dev/null 2>&1
done

finish
