#include "ui/fieldedit.h"

#include <algorithm>

#include "model/tables.h"
#include "model/text.h"
#include "platform/keyboard.h"
#include "platform/terminal.h"
#include "ui/listwin.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs {

namespace {

constexpr CharClass WordChars = NamedClass(ClassNo::LettersDigits);
// Codes 0-32 and 127: what a stored slot pads with and what is never kept at the end.
constexpr CharClass Padding = NamedClass(ClassNo::BlankOrControl);

uint8_t UpperLetter(uint8_t c) {
    return InClass(NamedClass(ClassNo::Lower), c) ? static_cast<uint8_t>(c - 'a' + 'A') : c;
}

std::string TrimTrailing(std::string_view text) { return std::string(TrimClass(2, Padding, text)); }

// The work text always fills the field exactly, so every cell has a position.
// It holds the value as stored, in an upper-case field too: only what the
// user types is upper-cased, so the field never shows other bytes than a
// save writes.
std::string LoadWorkText(std::string_view value, size_t width) {
    std::string work = TrimTrailing(value);
    work.resize(width, ' ');
    return work;
}

// Applies the character filter of a restricted field: the key as it is to be
// typed (upper case where letters count), or 0 when the mode refuses it.
KeyCode FilterRestricted(KeyCode key, uint32_t mode) {
    if (key < 32 || (key >= '0' && key <= '9')) return key;
    auto c = UpperLetter(static_cast<uint8_t>(key));
    const uint32_t needed = RestrictedAllowBit(c);
    return (needed != 0 && (mode & needed)) ? static_cast<KeyCode>(c) : KeyCode{0};
}

bool InFirstCharSet(uint8_t c, std::string_view set) {
    return std::any_of(set.begin(), set.end(), [c](char s) { return static_cast<uint8_t>(s) == c; });
}

// The work text and its cursor; positions are 0-based here.
struct Field {
    std::string work;
    size_t pos = 0;

    size_t last() const { return work.size() - 1; }
    bool wordChar(size_t i) const { return InClass(WordChars, static_cast<uint8_t>(work[i])); }

    // Shifts right from the cursor; what falls off the end is lost.
    void insertAtCursor(char c) {
        work.insert(pos, 1, c);
        work.pop_back();
    }
    void deleteAtCursor() {
        work.erase(pos, 1);
        work.push_back(' ');
    }
    // First position at or after from whose character has (or lacks) the
    // word class; npos if none.
    size_t findForward(size_t from, bool word) const {
        for (size_t i = from; i < work.size(); ++i)
            if (wordChar(i) == word) return i;
        return std::string::npos;
    }
    size_t findBack(size_t from, bool word) const {
        for (size_t i = from + 1; i-- > 0;)
            if (wordChar(i) == word) return i;
        return std::string::npos;
    }
    void wordRight() {
        size_t gap = findForward(pos, false);
        if (gap == std::string::npos) return;
        size_t next = findForward(gap, true);
        pos = next != std::string::npos ? next : gap;
    }
    // Lands on the last character of the previous word.
    void wordLeft() {
        size_t gap = findBack(pos, false);
        size_t prev = gap != std::string::npos ? findBack(gap, true) : std::string::npos;
        pos = prev != std::string::npos ? prev : 0;
    }
    void toEnd() {
        size_t used = TrimTrailing(work).size();
        pos = std::min(used, last());
    }
};

}  // namespace

FieldKeyResult ApplyFieldKey(FieldState& f, KeyCode key, KeySet exitKeys, uint32_t mode, const FieldRules& rules,
                             std::string_view original) {
    FieldKeyResult r;
    const bool upper = mode & InputMode::Upper;
    // A move away from the last cell forgets that it was reached.
    if (f.pos + 1 != f.work.size()) f.atEnd = false;

    bool refusedByRange = false;
    if (KeyInSet(key, exitKeys)) {
        // Only a value the user changed is held to the range: one passed over
        // as it was given is kept, or a stored value out of range could only
        // be got past by destroying it.
        const bool asGiven = f.work == LoadWorkText(original, f.work.size());
        if (!(mode & InputMode::RangeCheck) || asGiven || InFieldRange(f.work, rules)) {
            r.ended = true;
            r.key = key;
            return r;
        }
        key = 0;
        f.pos = 0;
        f.firstKey = false;
        refusedByRange = true;
        r.outOfRange = true;
    }
    if (!refusedByRange) {
        if (mode & InputMode::Restricted)
            key = FilterRestricted(key, mode);
        else if (upper && key > 31)
            key = static_cast<KeyCode>(UpperLetter(static_cast<uint8_t>(key)));
        if (rules.refuseSeparator && key == ';') key = 0;
        if (key > 31 && f.firstKey) std::fill(f.work.begin(), f.work.end(), ' ');
        f.firstKey = false;
        if ((mode & InputMode::FirstCharCheck) && key > 31 && f.pos == 0) {
            key = static_cast<KeyCode>(UpperLetter(static_cast<uint8_t>(key)));
            if (!InFirstCharSet(static_cast<uint8_t>(key), rules.firstCharSet)) key = 0;
        }
    }

    Field w{std::move(f.work), f.pos};
    auto done = [&] {
        f.work = std::move(w.work);
        f.pos = w.pos;
        return r;
    };
    if (key >= 32 && key <= 255) {
        const auto c = static_cast<char>(static_cast<uint8_t>(key));
        if (f.insert)
            w.insertAtCursor(c);
        else
            w.work[w.pos] = c;
        if (w.pos < w.last()) {
            ++w.pos;
        } else if (mode & InputMode::AutoEnd) {
            r.ended = true;
            r.key = Key::Enter;
        } else if (f.atEnd) {
            r.beep = true;
        } else {
            f.atEnd = true;
        }
        return done();
    }
    switch (key) {
        case Key::Left:
            if (w.pos > 0)
                --w.pos;
            else
                r.beep = true;
            break;
        case Key::Right:
            if (w.pos < w.last())
                ++w.pos;
            else
                r.beep = true;
            break;
        case Key::CtrlRight: w.wordRight(); break;
        case Key::CtrlLeft: w.wordLeft(); break;
        case Key::Home: w.pos = 0; break;
        case Key::End: w.toEnd(); break;
        case Key::Ins:
            if (mode & InputMode::InsToggles)
                f.insert = !f.insert;
            else
                w.insertAtCursor(' ');
            break;
        case Key::Del: w.deleteAtCursor(); break;
        case Key::Backspace:
            if (w.pos == 0) {
                r.beep = true;
            } else {
                --w.pos;
                w.deleteAtCursor();
            }
            break;
        case Key::CtrlX:
            std::fill(w.work.begin(), w.work.end(), ' ');
            w.pos = 0;
            break;
        case Key::CtrlD:
            // Back to the text as it came in; the insert state and the
            // type-over flag stay as the user left them.
            w.work = LoadWorkText(original, w.work.size());
            w.pos = 0;
            break;
        default: r.beep = true; break;
    }
    return done();
}

size_t PasteIntoField(FieldState& f, const std::vector<std::string>& lines, uint32_t mode, const FieldRules& rules,
                      std::string_view original) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i ? " " : "") + lines[i];
    size_t leftOut = 0;
    bool full = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (full) {
            leftOut += text.size() - i;
            break;
        }
        const FieldState before = f;
        // In insert mode a character typed into a full field pushes the last
        // one out: that one did not fit, and neither does the rest.
        if (f.insert && !f.work.empty() && f.work.back() != ' ') {
            leftOut += text.size() - i;
            break;
        }
        const auto key = static_cast<KeyCode>(static_cast<uint8_t>(text[i]));
        const FieldKeyResult r = ApplyFieldKey(f, key, KeySet{}, mode, rules, original);
        if (r.beep && f.work == before.work) {
            f = before;  // refused: the field does not take it here
            ++leftOut;
            continue;
        }
        if (r.beep) {
            // Typed over the last cell again: it did not fit.
            f = before;
            leftOut += text.size() - i;
            break;
        }
        // The last cell is typed into: an automatic end would take the
        // rest of the paste for keys, so the field stays open instead.
        if (r.ended || f.atEnd) full = true;
    }
    return leftOut;
}

std::string PasteNotice(size_t leftOut) {
    if (leftOut == 0) return {};
    return "Pasted text: " + std::to_string(leftOut) + (leftOut == 1 ? " character was" : " characters were") +
           " left out (no room, or not taken in this field).";
}

FieldState StartField(std::string_view value, int width, uint32_t mode) {
    FieldState f;
    f.work = LoadWorkText(value, static_cast<size_t>(std::max(width, 1)));
    f.insert = (mode & InputMode::InsToggles) && (mode & InputMode::StartInsert);
    f.firstKey = mode & InputMode::TypeOver;
    return f;
}

void EditField(std::string& value, int width, KeyCode& key, int row, int col, KeySet exitKeys, KeySet acceptKeys,
               uint32_t mode, const FieldRules& rules, std::string* live) {
    const auto cells = static_cast<size_t>(std::max(width, 1));
    const auto attr = static_cast<int>(AttrAt(row, col));
    FieldState f = StartField(value, width, mode);
    bool beep = false;
    for (;;) {
        if (beep && (mode & InputMode::BeepOnRefuse)) Beep();
        // The whole field each time: the screen sends only the cells that changed.
        PrintAt(row, col, f.work, attr);
        const int cursorCol = col + static_cast<int>(f.pos);
        if (f.insert)
            ShowInsertCursor(row, cursorCol);
        else
            ShowOverwriteCursor(row, cursorCol);
        if (live) *live = TrimTrailing(f.work);  // what the field shows, should the end come now
        const KeyCode typed = GetKey();
        if (typed == Key::Paste && rules.pasteEnds) {
            key = typed;
            break;
        }
        if (typed == Key::Paste) {
            const std::string notice = PasteNotice(PasteIntoField(f, LastPastedText(), mode, rules, value));
            if (!notice.empty()) ShowNotice(notice);
            beep = false;
            continue;
        }
        const FieldKeyResult r = ApplyFieldKey(f, typed, exitKeys, mode, rules, value);
        beep = r.beep;
        if (r.outOfRange)
            ShowNotice("The value must be from " + std::to_string(rules.rangeLow) + " to " +
                       std::to_string(rules.rangeHigh) + "; change it, or take it back with Ctrl-D.");
        if (r.ended) {
            key = r.key;
            break;
        }
    }

    if (KeyInSet(key, acceptKeys)) value = TrimTrailing(f.work);
    HideCursor();
    // Never past the field: a dropped over-long value must not spill onto the form.
    PrintAt(row, col, std::string_view(value).substr(0, cells), attr);
}

void ChoiceInput(int choice, int16_t& value, KeyCode& key, int row, int col, KeySet exitKeys) {
    const CursorState& shown = Video().cursor;
    SetCursor(row, col, true, shown.firstLine, shown.lastLine);
    key = Key::None;
    for (;;) {
        // StepChoice leaves the value alone for key 0, so the first pass only draws.
        PrintAt(row, col, StepChoice(choice, value, key), -1);
        key = GetKey();
        if (KeyInSet(key, exitKeys)) break;
    }
    HideCursor();
}

}  // namespace qs
