#!/usr/bin/env bash
# The manual page, the README and qsedit --help tell the same story: every
# option and environment variable of the usage is in both documents, both
# name the same screens for their keys, and the page carries the version.
source "$(dirname "$0")/lib.sh"
# No terminal here: a failure has no screen to show.
screen() { :; }
SRC="${QS_SOURCE_DIR:?QS_SOURCE_DIR must name the source tree}"
README="$SRC/README.md"
# The page's source with "\-" as the "-" it prints.
PAGE=$(sed 's/\\-/-/g' "$SRC/doc/qsedit.1")
USAGE=$("$BIN" --help)

# section NAME: the page's lines from ".SH NAME" to the next section.
section() { awk -v s=".SH $1" '$0 == s { on = 1; next } /^\.SH / { on = 0 } on' <<<"$PAGE"; }

for opt in $(grep -oE '(^|[ |])(--[a-z]*|-h|/[A-Z]+)' <<<"$USAGE" | tr -d ' |' | sort -u); do
    check "the page's OPTIONS name $opt" bash -c 'grep -E "^\.B[IR]? " <<<"$2" | grep -qE -- "(^|[ \"])$1([ \",]|\$)"' _ "$opt" "$(section OPTIONS)"
    check "the README names $opt" grep -qF -- "\`$opt" "$README"
done

vars=$(sed -n '/^Environment:/,/^$/p' <<<"$USAGE" | grep -oE '^  [A-Z_]+' | tr -d ' ')
check "the usage names environment variables" test -n "$vars"
for var in $vars; do
    check "the page's ENVIRONMENT names $var" bash -c 'grep -qE "^\.BR? +$1( |,|\$)" <<<"$2"' _ "$var" "$(section ENVIRONMENT)"
    check "the README's table names $var" grep -qF "| \`$var\` |" "$README"
done

# The screens of the README's key table are the tags of the page's KEYS.
readme_screens=$(sed -n '/^## Keys/,/^## /p' "$README" | grep -E '^\| [A-Z]' | cut -d'|' -f2 | sed 's/^ *//; s/ *$//' | grep -vx Where | sort)
page_screens=$(section KEYS | awk 'prev == ".TP" { print } { prev = $0 }' | sort)
check "the same screens have keys in both ($(comm -3 <(echo "$readme_screens") <(echo "$page_screens") | tr -s '\n\t' '  '))" \
    test "$readme_screens" = "$page_screens"

version=$("$BIN" --version)
check "the page is of $version" grep -qF ".TH QSEDIT 1 \"\" \"$version\"" "$SRC/doc/qsedit.1"
finish
