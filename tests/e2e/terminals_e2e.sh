#!/usr/bin/env bash
# The screen on the terminal types people use, with and without a UTF-8
# locale: the window made smaller than 80x25 and large again during a field
# edit, over a help window and over a prompt gives back the screen and the
# cursor that were there, and the edit goes on with its text. In one locale
# the text of the screen is the same on every type. At the end the shell's
# output starts on a clean line, with or without an alternate screen.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

# looks: each cell of capture-pane -e as what can be seen of it. A blank
# shows only its background, reverse video and underline; its foreground
# depends on whether it was written or erased, and cannot be seen.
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
    # capture-pane carries the attributes on from one line to the next.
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
            if (c < " ") out = out c   # the character set switch (SO/SI) is no cell
            else if (c == " ") out = out "[" bg rev ul "] "
            else out = out "[" fg "/" bg rev ul oth "]" c
        }
        print out
    }'
}

# The screen as it looks, without what changes by itself: the clock and the
# free-memory figure.
snap() { screen_colours | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/; s/[0-9]{4,}/nnnn/g' | looks; }
text() { screen | sed -E 's/[0-9]{2}:[0-9]{2}:[0-9]{2}/hh:mm:ss/; s/[0-9]{4,}/nnnn/g'; }

# wait_snap EXPECTED [seconds]: until the screen is EXPECTED again, or has
# stopped changing.
wait_snap() {
    local i last="" now
    for ((i = 0; i < ${2:-5} * 10; i++)); do
        now=$(screen_colours)
        if [ "$now" = "$last" ] || [ "$(snap)" = "$1" ]; then
            [ "$(snap)" = "$1" ]
            return
        fi
        last=$now
        sleep 0.1
    done
    return 1
}

# The terminal's cursor: where it is and whether it shows. Where it rests
# while hidden does not matter.
cursor() {
    local c
    c=$(tmux -L "$SOCK" display -p -t t '#{cursor_flag} #{cursor_x},#{cursor_y}')
    [ "${c%% *}" = 1 ] && echo "shown at ${c#* }" || echo hidden
}

# through_resize WHAT: smaller than the screen, then as large again.
through_resize() {
    local before before_cursor
    sleep 0.2
    before=$(snap)
    before_cursor=$(cursor)
    tmux -L "$SOCK" resize-window -t t -x 60 -y 20
    check "$combo, $1: the notice when smaller" wait_for 'at least 80 x 25' 3
    tmux -L "$SOCK" resize-window -t t -x 80 -y 25
    wait_gone 'at least 80 x 25' 3
    check "$combo, $1: the same screen when large again" wait_snap "$before" 5
    if [ "$(snap)" != "$before" ]; then
        diff <(echo "$before") <(snap) | head -4 | cut -c1-300
    fi
    # vt100 cannot hide the cursor, so where it rests shows.
    if [ "$term" != vt100 ] || [ "$1" = "field edit" ]; then
        check "$combo, $1: the cursor as it was ($before_cursor; now $(cursor))" test "$(cursor)" = "$before_cursor"
    fi
}

start_shell
for lang in C.UTF-8 C; do
    first_text=""
    for term in xterm-256color tmux-256color screen linux vt100; do
        combo="TERM=$term LANG=$lang"
        type_line "clear; TERM=$term LANG=$lang QSEDIT_HOME=$WORK $BIN; echo EXIT=\$?"
        if ! wait_for 'Main Menu' 5; then
            check "$combo: starts" false
            continue
        fi
        send b
        wait_for 'Editing:' 3
        send -l TERMS
        send Enter
        check "$combo: editing" wait_for 'Page 1 of 3' 3
        send -l ABC
        wait_for '^.? ABC ' 2
        through_resize "field edit"
        send -l DEF
        check "$combo: the edit goes on with its text" wait_for '^.? ABCDEF ' 2
        sleep 0.2
        if [ -z "$first_text" ]; then
            first_text=$(text)
            first_combo=$combo
        else
            check "$combo: the text of the screen as with $first_combo" test "$(text)" = "$first_text"
            [ "$(text)" = "$first_text" ] || diff <(echo "$first_text") <(text) | head -6
        fi

        send F1
        check "$combo: help window" wait_for 'ESC to exit' 3
        through_resize "help window"
        send Escape
        check "$combo: help closed" wait_gone 'ESC to exit' 3

        send Escape
        check "$combo: prompt" wait_for 'Save the changes made' 3
        through_resize "prompt"
        send a Enter
        check "$combo: back at the menu" wait_for 'Main Menu' 3
        send Escape
        check "$combo: ends, the shell on a clean line" wait_for '^EXIT=0$' 3
    done
done

finish
