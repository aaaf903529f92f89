#!/usr/bin/env bash
# F1 on each main-menu item shows its help in a framed window; any key
# closes it and the screen is exactly as before.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

start_shell
type_line "$BIN"
wait_for 'Main Menu' 5
for item in 1 2 3; do
    case $item in
        1) text='This selection returns to editing the last selected file' ;;
        2) text='This selection allows you to create a new .CNF file' ;;
        3) text='This selection allows you to select a .CNF file from a file list' ;;
    esac
    sleep 0.3
    before=$(screen_colours | sed '25d')
    send F1
    check "item $item: help text" wait_for "$text" 3
    check "item $item: framed window" wait_for '╒═+╕' 1
    check "item $item: footer" wait_for 'ESC to exit +F1 ═ general help' 1
    send x
    check "item $item: closed" wait_gone "$text" 3
    sleep 0.2
    after=$(screen_colours | sed '25d')
    check "item $item: screen restored" test "$before" = "$after"
    send Down
done

# F1 in the help window leads to the general help.
send F1
wait_for 'This selection' 3
send F1
check "general help" wait_for 'Using the Help Screens' 3
send Escape
check "general help closed" wait_gone 'Using the Help Screens' 3
send Escape
finish
