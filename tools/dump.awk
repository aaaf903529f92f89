# The yardstick of `qsedit --dump` for speed: the same bytes for the lines
# tools/big_script.py writes (comments, labels, questions of the input types
# T, N and Y, and the lines B, C, E, M, W, D, J, P, $), in awk. Values are
# ASCII and fit their fields; a blank stored as FFh shows as U+2423.
#   mawk -f tools/dump.awk SCRIPT.DAT
function places(key, list,   n, i, a) {
    n = split(list, a, "|"); B[key] = used
    for (i = 1; i <= n; i++) { K[used + i] = substr(a[i], 1, 1); L[used + i] = "  " substr(a[i], 2) ":" }
    N[key] = n; used += n
}
BEGIN {
    RS = "\r\n"; ff = "\342\220\243"
    name["#"] = "# = Comment Display"; name[">"] = "> = Comment Logging"; name[":"] = ": = Label"
    name["$"] = "$ = Stop Skipping Questions"; name["?"] = "? = Question - "
    name["B"] = "B = Branch to New Script (will return to this Script)"; name["C"] = "C = CALL another .PPE"
    name["E"] = "E = Execute PCBoard Command"; name["M"] = "M = Message"; name["W"] = "W = Write to Users File"
    name["D"] = "D = Set Default Answer"; name["J"] = "J = Join Conference"; name["P"] = "P = Pause log file"
    t = "dTest Type|vMinimum|vMaximum"; s = "|vScript to run if Test is True (YES, Male, or within range)"
    f = "|vScript to run if Test is False (NO, Female or NOT within range)"
    places("B", t s f); places("C", t "|vPPE to execute if Test is True (YES, Male, or within range)|rCommand Line")
    places("E", t "|cSearch CMD.LST|rCommand Line to execute if Test is True (YES, Male, or within range)")
    places("M", "vConference|vTo User|vFrom User|vSubject|vSecurity|vPack Date|cRtrn Rcpt|cEchoed|vFileName")
    places("W", "uWrite to Field|v@|vfor characters" s f); places("D", "uRead from Field|v@|vfor characters")
    places("J", "vConference"); places("P", "pAction")
    q = "vInput Type|vMin Length|"; w = "|vScript to run if a match is found|vScript to run if a match is NOT found"
    kind["T"] = "Text"; places("?T", q "vMax Length|vDefault Flags|vDefault Answer|vFilename for the list of words to check answer for" w)
    kind["N"] = "Numeric"; places("?N", "vInput Type|vMin Answer|vMax Answer|h|vDefault Answer|cAllow answer to be outside range|vScript to run if within numeric range|vScript to run if NOT within numeric range")
    kind["Y"] = "Yes/No"; places("?Y", q "h|h|vDefault Answer|vResponses available (Blank = YESCHAR()+NOCHAR())|vScript to run if Yes|vScript to run if No")
    split("Always true|Answer from Last Question|Age Range (use Minimum/Maximum)|Sex|Security Level (use Minimum/Maximum)|Times On the System (use Minimum/Maximum)|Answer from Last Numeric Question (use Minimum/Maximum)", test, "|")
    user[16] = "Alias Field"; user[18] = "City & State Field"; user[1] = "User Comment Field"
}
{
    c = substr($0, 1, 1)
    if ($0 == "") { print "Line " NR - asked ": (empty line)"; next }
    if (!(c in name)) { x = $0; if (index(x, "\377")) gsub(/\377/, ff, x); print "Line " NR - asked ": Undefined\n  As stored: " x; next }
    if (c == "?") {
        getline second; n = split(second, v, ";"); key = "?" substr(second, 1, 1)
        print "Line " NR - 1 - asked++ ": " name[c] kind[substr(second, 1, 1)] "\n  Question: " substr($0, 2)
        rewritten = v[1]; first = 1
    } else {
        print "Line " NR - asked ": " name[c]
        if (!(c in N)) { x = substr($0, 2); if (index(x, "\377")) gsub(/\377/, ff, x); if (c != "$") print "  Text: " x; next }
        n = split($0, v, ";"); key = c; rewritten = c; first = 2; second = $0
    }
    m = N[key]; b = B[key]
    for (i = 1; i <= m; i++) {
        x = v[i + first - 1]; k = K[b + i]
        if (k == "r") for (j = i + first; j <= n; j++) x = x ";" v[j]
        out = x
        if (k == "c" || k == "p") { out = x + 0 ? (k == "c" ? "Yes" : "Pause") : (k == "c" ? "No" : "Continue"); x = x + 0 ? 1 : (first == 1 ? "" : 0) }
        else if (k == "d") out = x " = " test[(x % 128) + 1]
        else if (k == "u") out = x " = " user[x]
        if (i > 1 || first == 2) rewritten = rewritten ";" x
        if (k == "h") continue
        if (index(out, "\377")) gsub(/\377/, ff, out)
        print out == "" ? L[b + i] : L[b + i] " " out
    }
    if (index(rewritten, " ")) gsub(/ /, "\377", rewritten)
    if (rewritten != second) { if (index(second, "\377")) gsub(/\377/, ff, second); print "  As stored" (first == 1 ? " (second line)" : "") ": " second }
}
