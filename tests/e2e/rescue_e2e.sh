#!/usr/bin/env bash
# Unsaved edits survive the program being ended from outside: written beside
# the files they belong to, never over them, and said so on stderr.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

printf '\r\n\r\n;QUERIOSCAN\r\nOLD\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\nTOP.DAT\r\n' > MAIN.CNF
printf 'B;0;;;SUB.DAT;\r\n' > TOP.DAT
printf '#sub\r\n' > SUB.DAT
cp MAIN.CNF main.orig; cp TOP.DAT top.orig; cp SUB.DAT sub.orig

start_shell
# Nothing changed: nothing is written.
type_line "QSEDIT_HOME=$WORK $BIN MAIN 2>err.clean"
check "configuration" wait_for 'Page 1 of 3' 5
kill -TERM "$(app_pid)"
check "ended" wait_for '^\$ *$' 3
check "nothing rescued" test ! -e MAIN.CNF.save

# A changed configuration and a change in a nested script level; SIGTERM.
type_line "clear; QSEDIT_HOME=$WORK $BIN MAIN 2>err.term"
check "configuration again" wait_for 'Page 1 of 3' 5
send -l NEW
send Enter Enter F2
check "level 1" wait_for 'Level: 1' 3
send Enter
send -l 5
send Enter Enter Enter F2
check "level 2" wait_for 'Level: 2' 3
send Tab
send -l changed
send Tab
kill -TERM "$(app_pid)"
check "ended by SIGTERM" wait_for '^\$ *$' 3
check "configuration rescued" grep -q NEW MAIN.CNF.save
check "level 1 rescued" cmp TOP.DAT.save <(printf 'B;5;;;SUB.DAT;\r\n')
check "level 2 rescued" cmp SUB.DAT.save <(printf '#changed\r\n')
check "originals untouched" bash -c 'cmp MAIN.CNF main.orig && cmp TOP.DAT top.orig && cmp SUB.DAT sub.orig'
check "stderr says where" grep -q 'SUB.DAT.save' err.term

# A hang-up (the terminal closed) does the same, and a taken name gets a number.
type_line "clear; QSEDIT_HOME=$WORK $BIN MAIN 2>err.hup"
check "configuration a third time" wait_for 'Page 1 of 3' 5
send -l HUP
send Tab
kill -HUP "$(app_pid)"
check "ended by SIGHUP" wait_for '^\$ *$' 3
check "a numbered rescue" grep -q HUP MAIN.CNF.save.1
check "the first rescue kept" grep -q NEW MAIN.CNF.save

# The signals that used to end the program unhandled rescue the same way.
n=1
for sig in USR1 ALRM XCPU; do
    n=$((n + 1))
    type_line "clear; QSEDIT_HOME=$WORK $BIN MAIN 2>err.$sig"
    check "configuration for SIG$sig" wait_for 'Page 1 of 3' 5
    send -l "$sig"
    send Tab
    kill -s "$sig" "$(app_pid)"
    check "ended by SIG$sig" wait_for '^\$ *$' 3
    check "SIG$sig: the changes rescued" grep -q "$sig" "MAIN.CNF.save.$n"
    check "SIG$sig: stderr says where" grep -q "MAIN.CNF.save.$n" "err.$sig"
done
check "the original still untouched" cmp MAIN.CNF main.orig

# --- a save over the file-size limit ------------------------------------------
# The write fails with the usual message and the edits are kept; the program
# is not killed in the middle of the save.
rm -f MAIN.CNF.save*
# Its stderr stays on the terminal: a file could not take it under the limit.
type_line "clear; (ulimit -f 0; QSEDIT_HOME=$WORK exec $BIN MAIN); echo STATUS=\$?"
check "configuration under ulimit -f 0" wait_for 'Page 1 of 3' 5
send -l LIMITED
send Enter Escape
check "save prompt under the limit" wait_for 'Save the changes made' 2
send y Enter
check "the save fails with the usual message" wait_for 'Cannot save' 3
check "saying why" wait_for 'the file would be too large' 1
check "the old file intact" cmp MAIN.CNF main.orig
send x
check "still running, the edit kept" wait_for 'LIMITED' 2
check "still on page 1" wait_for 'Page 1 of 3' 1
# Ended from outside now, the rescue cannot be written either; it says so,
# and the program still ends by the signal it was sent.
kill -TERM "$(app_pid)"
check "ended by SIGTERM under the limit" wait_for '^STATUS=143$' 3
check "the rescue says it could not be saved, and why" bash -c "tmux -L $SOCK capture-pane -p -J -t t | grep -q 'MAIN.CNF could not be saved in .*MAIN.CNF.save: the file would be too large'"
check "nor left a partial rescue" bash -c '! test -s MAIN.CNF.save'
check "the original still intact" cmp MAIN.CNF main.orig

# --- the window closed -------------------------------------------------------
# The whole tmux server goes, with text typed into fields and never left: in
# the configuration, and in a nested script level. The hang-up comes more
# than once; the rescue is written all the same.
rm -f MAIN.CNF.save* TOP.DAT.save* SUB.DAT.save*
for place in configuration script; do
    start_shell
    type_line "cd $WORK; QSEDIT_HOME=$WORK exec $BIN MAIN"
    check "closed window, $place: running" wait_for 'Page 1 of 3' 5
    if [ $place = configuration ]; then
        send -l CLOSED
    else
        send Enter Enter F2
        check "closed window: level 1" wait_for 'Level: 1' 3
        send Enter Enter Enter Enter F2
        check "closed window: level 2" wait_for 'Level: 2' 3
        send Enter
        send -l closed
        check "closed window: typed" wait_for '#?closed' 2
    fi
    sleep 0.2
    tmux -L "$SOCK" kill-server
    for ((i = 0; i < 40; i++)); do ls ./*.save >/dev/null 2>&1 && break; sleep 0.05; done
    sleep 0.2
    if [ $place = configuration ]; then
        check "closed window: the typed field rescued" grep -q CLOSED MAIN.CNF.save
    else
        check "closed window: the nested level's typed field rescued" cmp SUB.DAT.save <(printf '#closed\r\n')
    fi
done
check "closed window: the originals untouched" bash -c 'cmp MAIN.CNF main.orig && cmp SUB.DAT sub.orig'

# --- a crash -----------------------------------------------------------------
# The terminal is given back first, then the edits are rescued as on a
# termination, and the program still ends by its signal.
for sig in SEGV ABRT BUS; do
    rm -f MAIN.CNF.save*
    start_shell
    type_line "clear; cd $WORK; ulimit -c 0; QSEDIT_HOME=$WORK $BIN MAIN 2>err.$sig; echo STATUS=\$?"
    check "SIG$sig: configuration" wait_for 'Page 1 of 3' 5
    send -l "CRASH$sig"
    send Tab
    kill -s "$sig" "$(app_pid)"
    check "SIG$sig: the shell back" wait_for 'STATUS=' 5
    check "SIG$sig: ended by its signal" wait_for "STATUS=$((128 + $(kill -l "$sig")))" 1
    check "SIG$sig: the edits rescued" grep -q "CRASH$sig" MAIN.CNF.save
    check "SIG$sig: stderr says where" grep -q 'MAIN.CNF.save' "err.$sig"
done
check "crashes: the original untouched" cmp MAIN.CNF main.orig
finish
