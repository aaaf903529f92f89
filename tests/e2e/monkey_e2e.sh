#!/usr/bin/env bash
# Random keys through the real program in a terminal, in batches as a user
# would type them, with a few window resizes: it never crashes, and every
# time it ends (Esc on the menu) it ends cleanly. Under the sanitized build
# (see sanitized.sh) any report fails the run. QS_MONKEY_KEYS sets how many
# keys (default 1500), QS_MONKEY_SEED the first seed.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\nWELCOME\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nMAIN.DAT\r\n' > DEEP.CNF
printf 'R;129;20;;30;;;;;1-10;1\r\n?Age\r\nN;13;99;;;;[SKIP];\r\nB;0;;;SUB.DAT;[L]\r\n:L\r\n$\r\nW;1;1;5;MAIN.DAT;[END]\r\n' > MAIN.DAT
printf 'T;3;;SUB.DAT;MAIN.DAT\r\n?Y\r\nY;;;;;;SUB2.DAT;\r\n' > SUB.DAT
printf '#x\r\n' > SUB2.DAT
mkdir -p SUB

KEYS=${QS_MONKEY_KEYS:-1500}
RANDOM=${QS_MONKEY_SEED:-1}
NAMED=(Enter Escape Tab BTab Up Down Left Right PgUp PgDn Home End IC DC BSpace F1 F2 C-x C-d C-Left C-Right M-r M-i M-d)
LETTERS=(a b c y n A Y N ' ' 0 5 - + X '\' : . '#' '[' ']')

# The program runs in a loop, so that keys after an Esc on the menu go to
# its next run, never to a shell.
start_shell
type_line "clear; while [ ! -e stop ]; do QSEDIT_HOME=$WORK $BIN DEEP; echo \$? >> exits; done; : > loop-done"
check "started" wait_for 'Page 1 of 3|Main Menu' 5
sent=0
while [ "$sent" -lt "$KEYS" ]; do
    batch=()
    for ((i = 0; i < 10; i++)); do
        if ((RANDOM % 3 == 0)); then
            batch+=("${LETTERS[RANDOM % ${#LETTERS[@]}]}")
        else
            batch+=("${NAMED[RANDOM % ${#NAMED[@]}]}")
        fi
    done
    send "${batch[@]}"
    sent=$((sent + 10))
    ((RANDOM % 40 == 0)) && tmux -L "$SOCK" resize-window -t t -x $((60 + RANDOM % 40)) -y $((20 + RANDOM % 10))
    ((RANDOM % 40 == 0)) && tmux -L "$SOCK" resize-window -t t -x 80 -y 25
    sleep 0.03
done
tmux -L "$SOCK" resize-window -t t -x 80 -y 25
# Leave whatever is open: Esc leaves every window and level, and a save
# prompt without saving. (An Esc with a letter right after it would be
# Alt and that letter.) The keys may still be queued (a sanitized build is
# slow), so this goes on a while.
: > stop
for ((i = 0; i < 300; i++)); do
    [ -e loop-done ] && break
    send Escape
    sleep 0.1
done
[ -e loop-done ] || screen
expect "the last run ended" test -e loop-done
expect "every run ended cleanly ($(sort exits | uniq -c | tr -s ' \n' ' '))" test -z "$(grep -vx 0 exits)"
echo "note: $sent random keys in $(wc -l < exits) runs"
finish
