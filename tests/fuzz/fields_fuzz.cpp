// The field editor and the choice input fed arbitrary keys: the text never
// grows past the field, the cursor never leaves it, and Esc gives back the
// text the input started with.
#include <string>

#include "fuzz_support.h"
#include "model/text.h"
#include "ui/fieldedit.h"

namespace {

constexpr int Row = 10;
constexpr int Col = 5;
int g_width = 1;
bool g_cursorOutside = false;

// Runs as an idle hook. It records a breach in a flag instead of stopping there, and the check
// after the key loop reports it. With g_width 1 the one permitted column is 5.
void WatchCursor() {
    const qs::CursorState& c = qs::Video().cursor;
    if (c.visible && (c.row != Row || c.col < Col || c.col >= Col + g_width)) g_cursorOutside = true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    qsfuzz::ResetState();
    // The width lies in 1 to 76; at the widest the field covers columns 5 to 80.
    g_width = 1 + data[0] % 76;
    const uint32_t mode = static_cast<uint32_t>(qs::Started().inputModeTable[data[1] % 16]);
    const size_t startLength = data[2] % 90;
    std::string start;
    size_t at = 3;
    for (; at < size && start.size() < startLength; ++at) start += static_cast<char>(data[at]);
    auto keys = qsfuzz::DecodeKeys(data + at, size - at);
    keys.push_back(qs::Key::Esc);

    using namespace qs;
    const KeySet accept = KeyBit::Enter | KeyBit::Tab | KeyBit::PgDn | KeyBit::Up | KeyBit::FunctionKeys;
    const KeySet exitKeys = accept | KeyBit::Esc;
    const FieldRules rules{"TCDBNPYSAV", data[0] & 1 ? -1 : 0, 20, (data[1] & 0x10) != 0};
    g_cursorOutside = false;
    AddIdleHook(&WatchCursor);
    ScriptKeys(keys);
    try {
        // No statement in the loop breaks out of it; it ends through KeysExhausted when the
        // scripted keys run out.
        for (;;) {
            std::string value = start;
            KeyCode key = 0;
            EditField(value, g_width, key, Row, Col, exitKeys, accept, mode, rules);
            // The starting text can have up to 89 characters and so be wider than the field;
            // returned unchanged, it is accepted at that length.
            qsfuzz::Require(value.size() <= static_cast<size_t>(g_width) || value == start,
                            "the text never exceeds the field");
            if (key == Key::Esc) qsfuzz::Require(value == start, "Esc gives back the starting text");
            // An unchanged text may still end in blanks taken from the input bytes, so this
            // applies to changed texts.
            if (value != start)
                qsfuzz::Require(value.empty() || (static_cast<uint8_t>(value.back()) > 32 && value.back() != 127),
                                "trailing blanks and control bytes are removed");
            // Starts at -1, 0 or 1, the same three states required afterwards.
            int16_t choice = static_cast<int16_t>(data[2] % 3 - 1);
            ChoiceInput(256 + 1 + (data[0] >> 7), choice, key, Row, Col, exitKeys);
            qsfuzz::Require(choice >= -1 && choice <= 1, "a choice stays in its states");
        }
    } catch (const KeysExhausted&) {
    }
    RemoveIdleHook(&WatchCursor);
    ClearScriptedKeys();
    qsfuzz::Require(!g_cursorOutside, "the cursor stays inside the field");
    return 0;
}
