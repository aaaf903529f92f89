#include "platform/keydecode.h"

#include <algorithm>
#include <string_view>

namespace qs {

namespace {

constexpr char EscByte = '\x1b';
constexpr int DefaultEscDelayMs = 25;
constexpr int MaxDelayMs = 1000;
// Once "ESC [" or a UTF-8 lead byte has come, the rest is on its way: no
// one types a key after Esc that fast, so the wait may be longer than for a
// lone Esc without slowing the Esc key, and a slow link still gets its keys.
constexpr int MinSequenceDelayMs = 100;
// A CSI that goes on longer than any key's is a report nobody asked for; it
// is collapsed so that pending stays small while its end is awaited.
constexpr size_t MaxPending = 64;

// ---------------------------------------------------------------------------
// Modifiers

constexpr int ShiftBit = 1, AltBit = 2, CtrlBit = 4, MetaBit = 8;

struct NavForms {
    KeyCode base, ctrl, alt;
};
constexpr NavForms NavTable[] = {
    {Key::Up, Key::CtrlUp, Key::AltUp},       {Key::Down, Key::CtrlDown, Key::AltDown},
    {Key::Left, Key::CtrlLeft, Key::AltLeft}, {Key::Right, Key::CtrlRight, Key::AltRight},
    {Key::Home, Key::CtrlHome, Key::AltHome}, {Key::End, Key::CtrlEnd, Key::AltEnd},
    {Key::PgUp, Key::CtrlPgUp, Key::AltPgUp}, {Key::PgDn, Key::CtrlPgDn, Key::AltPgDn},
    {Key::Ins, Key::CtrlIns, Key::AltIns},    {Key::Del, Key::CtrlDel, Key::AltDel},
};

// Modifier bits from the parameter; a nonsense parameter means none, so a
// stray report does not pass for a modified key.
int ModifierBits(int xtermModifier) { return (xtermModifier >= 1 && xtermModifier <= 16) ? xtermModifier - 1 : 0; }

// ---------------------------------------------------------------------------
// Output

void PushKey(std::vector<DecodedKey>& out, KeyCode k) { out.push_back({DecodedKey::Kind::Key, k}); }

void PushChar(std::vector<DecodedKey>& out, char32_t cp) {
    out.push_back({DecodedKey::Kind::Char, static_cast<int32_t>(cp)});
}

uint8_t At(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------------------
// Single bytes and UTF-8

void DecodeAsciiByte(uint8_t c, std::vector<DecodedKey>& out) {
    if (c == 0)
        PushKey(out, Key::CtrlAt);
    else if (c == 0x7F)
        PushKey(out, Key::Backspace);  // what most terminals send for Backspace
    else if (c < 0x20)
        PushKey(out, static_cast<KeyCode>(c));  // LF stays 10: it is Ctrl-J
    else
        PushChar(out, c);
}

// Returns false when the character is cut off and more bytes may come.
// Anything malformed is dropped: a stray byte must not become a character.
bool DecodeUtf8(std::string_view b, bool forced, size_t& used, std::vector<DecodedKey>& out) {
    const uint8_t lead = At(b, 0);
    size_t len;
    char32_t cp, min;
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, cp = lead & 0x1Fu, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, cp = lead & 0x0Fu, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, cp = lead & 0x07u, min = 0x10000;
    } else {
        used = 1;
        return true;
    }
    for (size_t i = 1; i < len; ++i) {
        if (i >= b.size()) {
            if (!forced) return false;
            used = i;
            return true;
        }
        const uint8_t c = At(b, i);
        if ((c & 0xC0) != 0x80) {
            used = i;  // the byte that broke it starts something new
            return true;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    used = len;
    const bool c1Control = cp >= 0x80 && cp <= 0x9F;
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (cp >= min && cp <= 0x10FFFF && !surrogate && !c1Control) PushChar(out, cp);
    return true;
}

// ---------------------------------------------------------------------------
// Escape sequences

// The key of "ESC [ n ~" and its rxvt relatives, with the modifier bits the
// number itself carries (the VT220 numbers 25-34 are F13-F20, which the
// Linux console and rxvt send for Shift-F3 to Shift-F10).
struct TildeKey {
    KeyCode key;
    int bits;
};
TildeKey TildeNumberKey(int n) {
    // clang-format off
    switch (n) {
        case 1: case 7: return {Key::Home, 0};
        case 2: return {Key::Ins, 0};
        case 3: return {Key::Del, 0};
        case 4: case 8: return {Key::End, 0};
        case 5: return {Key::PgUp, 0};
        case 6: return {Key::PgDn, 0};
        case 11: case 12: case 13: case 14: case 15:
            return {static_cast<KeyCode>(Key::F1 - (n - 11)), 0};
        case 17: case 18: case 19: case 20: case 21:
            return {static_cast<KeyCode>(Key::F6 - (n - 17)), 0};
        case 23: return {Key::F11, 0};
        case 24: return {Key::F12, 0};
        case 25: return {Key::F3, ShiftBit};
        case 26: return {Key::F4, ShiftBit};
        case 28: return {Key::F5, ShiftBit};
        case 29: return {Key::F6, ShiftBit};
        case 31: return {Key::F7, ShiftBit};
        case 32: return {Key::F8, ShiftBit};
        case 33: return {Key::F9, ShiftBit};
        case 34: return {Key::F10, ShiftBit};
        default: return {Key::None, 0};
    }
    // clang-format on
}

KeyCode LetterFinalKey(uint8_t fin) {
    switch (fin) {
        case 'A': return Key::Up;
        case 'B': return Key::Down;
        case 'C': return Key::Right;
        case 'D': return Key::Left;
        case 'H': return Key::Home;
        case 'F': return Key::End;
        case 'P': return Key::F1;
        case 'Q': return Key::F2;
        case 'R': return Key::F3;
        case 'S': return Key::F4;
        default: return Key::None;
    }
}

// Splits "n;m" parameters. False for private markers (?, <, >, =), ':'
// sub-parameters or more numbers than any key uses: those are reports.
bool ParseParams(std::string_view p, int (&num)[3], int& count) {
    count = 0;
    num[0] = num[1] = num[2] = -1;
    if (p.empty()) return true;
    count = 1;
    for (char ch : p) {
        if (ch == ';') {
            if (count == 3) return false;
            ++count;
        } else if (ch >= '0' && ch <= '9') {
            int& v = num[count - 1];
            v = std::min((v < 0 ? 0 : v) * 10 + (ch - '0'), 9999);
        } else {
            return false;
        }
    }
    return true;
}

// A complete CSI; unknown ones produce nothing.
void DecodeCsi(std::string_view params, uint8_t fin, std::vector<DecodedKey>& out) {
    int num[3];
    int count;
    if (!ParseParams(params, num, count)) return;
    if (const KeyCode k = LetterFinalKey(fin); k != Key::None) {
        // "ESC [ 1 ; m X"; older terminals sent "ESC [ m X"
        int mod = 1;
        if (count == 2 && num[0] <= 1)
            mod = num[1];
        else if (count == 1)
            mod = num[0];
        else if (count > 1)
            return;
        if (count > 0 && (mod < 1 || mod > 16)) return;
        PushKey(out, ApplyKeyModifier(k, mod));
        return;
    }
    switch (fin) {
        case 'Z':
            if (count <= 1) PushKey(out, Key::ShiftTab);
            return;
        case 'a':
        case 'b':
        case 'c':
        case 'd': {  // rxvt: Shift-arrows
            constexpr KeyCode arrows[] = {Key::Up, Key::Down, Key::Right, Key::Left};
            if (count == 0) PushKey(out, arrows[fin - 'a']);
            return;
        }
        case '~':
        case '^':
        case '$':
        case '@': {
            if (count == 0 || count > 2) return;
            const TildeKey t = TildeNumberKey(num[0]);
            if (t.key == Key::None) return;
            int bits = t.bits;
            if (fin == '~') {
                if (count == 2) {
                    if (num[1] < 1 || num[1] > 16) return;
                    bits |= ModifierBits(num[1]);
                }
            } else {
                if (count != 1) return;
                // rxvt puts the modifier into the final byte
                bits |= fin == '^' ? CtrlBit : fin == '$' ? ShiftBit : CtrlBit | ShiftBit;
            }
            PushKey(out, ApplyKeyModifier(t.key, bits + 1));
            return;
        }
        default: return;
    }
}

// "ESC [ ..." (b starts with those two bytes).
bool ParseCsi(std::string_view b, bool forced, size_t& used, std::vector<DecodedKey>& out) {
    if (b.size() < 3) {
        if (!forced) return false;
        // nothing followed: it was typed (Esc, then "[")
        PushKey(out, Key::Esc);
        PushChar(out, '[');
        used = 2;
        return true;
    }
    if (At(b, 2) == '[') {  // the Linux console's F1-F5: "ESC [ [ A..E"
        if (b.size() < 4) {
            if (!forced) return false;
            used = 3;
            return true;
        }
        const uint8_t f = At(b, 3);
        if (f >= 'A' && f <= 'E') PushKey(out, static_cast<KeyCode>(Key::F1 - (f - 'A')));
        used = (f >= 0x40 && f <= 0x7E) ? 4 : 3;
        return true;
    }
    size_t i = 2;
    while (i < b.size() && At(b, i) >= 0x30 && At(b, i) <= 0x3F) ++i;
    const size_t paramsEnd = i;
    // rxvt ends Shift-keys with '$', an intermediate byte by the rules; taken
    // as final right after the parameters so that no following key is eaten.
    const bool rxvtDollar = i < b.size() && At(b, i) == '$';
    if (!rxvtDollar)
        while (i < b.size() && At(b, i) >= 0x20 && At(b, i) <= 0x2F) ++i;
    if (i >= b.size()) {
        if (!forced) return false;
        used = b.size();  // cut off: a broken sequence is dropped, never typed
        return true;
    }
    const uint8_t fin = At(b, i);
    if (!rxvtDollar && (fin < 0x40 || fin > 0x7E)) {
        used = i;  // broken by a byte that cannot be in a CSI: drop up to it
        return true;
    }
    used = i + 1;
    if (rxvtDollar || i == paramsEnd) DecodeCsi(b.substr(2, paramsEnd - 2), fin, out);
    return true;
}

// "ESC O ..." (b starts with those two bytes).
bool ParseSs3(std::string_view b, bool forced, size_t& used, std::vector<DecodedKey>& out) {
    size_t i = 2;
    int mod = 0;
    while (i < b.size() && i < 4 && IsDigit(At(b, i))) mod = mod * 10 + (At(b, i++) - '0');
    if (i >= b.size()) {
        if (!forced) return false;
        if (i == 2) PushKey(out, Key::AltO);  // nothing followed: it was Alt-O
        used = b.size();
        return true;
    }
    const uint8_t fin = At(b, i);
    if (fin < 0x40 || fin > 0x7E) {
        if (i == 2) {
            PushKey(out, Key::AltO);
            used = 2;
        } else {
            used = i;
        }
        return true;
    }
    used = i + 1;
    if (i == 2) mod = 1;
    if (const KeyCode k = LetterFinalKey(fin); k != Key::None) {
        if (mod >= 1 && mod <= 16) PushKey(out, ApplyKeyModifier(k, mod));
        return true;
    }
    if (i != 2) return true;
    // rxvt's Ctrl-arrows and the keypad in application mode
    constexpr std::string_view keypad = "*+,-./0123456789";
    switch (fin) {
        case 'a': PushKey(out, Key::CtrlUp); break;
        case 'b': PushKey(out, Key::CtrlDown); break;
        case 'c': PushKey(out, Key::CtrlRight); break;
        case 'd': PushKey(out, Key::CtrlLeft); break;
        case 'M': PushKey(out, Key::Enter); break;
        case 'X': PushChar(out, '='); break;
        default:
            if (fin >= 'j' && fin <= 'y') PushChar(out, static_cast<uint8_t>(keypad[fin - 'j']));
            break;
    }
    return true;
}

// ESC and one more byte that starts no sequence: the Alt form of the key
// where the PC has one, else Esc on its own.
void DecodeAltByte(uint8_t c, size_t& used, std::vector<DecodedKey>& out) {
    KeyCode k = Key::None;
    if (c >= 'a' && c <= 'z')
        k = AltLetterKey(static_cast<char>(c - 'a' + 'A'));
    else if (c >= 'A' && c <= 'Z')
        k = AltLetterKey(static_cast<char>(c));
    else if (c >= '1' && c <= '9')
        k = static_cast<KeyCode>(Key::Alt1 - (c - '1'));
    else if (c == '0')
        k = static_cast<KeyCode>(Key::Alt1 - 9);
    else if (c == '-')
        k = Key::AltMinus;
    else if (c == '=')
        k = Key::AltEquals;
    else if (c == 0x7F || c == 0x08)
        k = Key::AltBackspace;
    if (k != Key::None) {
        PushKey(out, k);
        used = 2;
    } else {
        PushKey(out, Key::Esc);
        used = 1;
    }
}

bool ParseEscape(const KeyDecoder& d, std::string_view b, bool forced, size_t& used, std::vector<DecodedKey>& out) {
    if (b.size() == 1) {
        if (!forced) return false;
        PushKey(out, Key::Esc);
        used = 1;
        return true;
    }
    // The terminal's own table first, longest match; wait while a longer
    // entry may still come.
    const KeySequence* best = nullptr;
    bool longerPossible = false;
    for (const KeySequence& s : d.table) {
        if (s.bytes.size() <= b.size()) {
            if (b.starts_with(s.bytes) && (!best || s.bytes.size() > best->bytes.size())) best = &s;
        } else if (std::string_view(s.bytes).starts_with(b)) {
            longerPossible = true;
        }
    }
    if (longerPossible && !forced) return false;
    if (best) {
        PushKey(out, best->key);
        used = best->bytes.size();
        return true;
    }
    const uint8_t c1 = At(b, 1);
    if (c1 == EscByte) {
        PushKey(out, Key::Esc);
        used = 1;
        return true;
    }
    if (c1 == '[') return ParseCsi(b, forced, used, out);
    if (c1 == 'O') return ParseSs3(b, forced, used, out);
    DecodeAltByte(c1, used, out);
    return true;
}

// Decodes the one key at the start of b. Returns false (and uses nothing)
// when it may still be cut off; forced, it always uses at least one byte.
bool ParseOne(const KeyDecoder& d, std::string_view b, bool forced, size_t& used, std::vector<DecodedKey>& out) {
    const uint8_t c = At(b, 0);
    if (c == EscByte) return ParseEscape(d, b, forced, used, out);
    if (c < 0x80) {
        DecodeAsciiByte(c, out);
        used = 1;
        return true;
    }
    return DecodeUtf8(b, forced, used, out);
}

// Decodes pending from the start; returns how many bytes were used.
size_t ParsePending(const KeyDecoder& d, bool forced, std::vector<DecodedKey>& out) {
    const std::string_view b = d.pending;
    size_t pos = 0;
    while (pos < b.size()) {
        size_t used = 0;
        if (!ParseOne(d, b.substr(pos), forced, used, out)) break;
        pos += used;
    }
    return pos;
}

int64_t PendingDeadline(const KeyDecoder& d) {
    const int delay = d.pending.size() == 1 && d.pending[0] == EscByte
                          ? d.escDelayMs
                          : std::clamp(d.escDelayMs, MinSequenceDelayMs, MaxDelayMs);
    return d.pendingSinceMs + delay;
}

}  // namespace

KeyCode ApplyKeyModifier(KeyCode base, int xtermModifier) {
    const int bits = ModifierBits(xtermModifier);
    const bool alt = bits & (AltBit | MetaBit), ctrl = bits & CtrlBit, shift = bits & ShiftBit;
    if (base <= Key::F1 && base >= Key::F10) {
        const int i = Key::F1 - base;
        if (alt) return static_cast<KeyCode>(Key::AltF1 - i);
        if (ctrl) return static_cast<KeyCode>(Key::CtrlF1 - i);
        if (shift) return static_cast<KeyCode>(Key::ShiftF1 - i);
        return base;
    }
    if (base == Key::F11 || base == Key::F12) {
        const bool f11 = base == Key::F11;
        if (alt) return f11 ? Key::AltF11 : Key::AltF12;
        if (ctrl) return f11 ? Key::CtrlF11 : Key::CtrlF12;
        if (shift) return f11 ? Key::ShiftF11 : Key::ShiftF12;
        return base;
    }
    for (const NavForms& n : NavTable)
        if (n.base == base) return alt ? n.alt : ctrl ? n.ctrl : base;
    return base;
}

void DecoderInit(KeyDecoder& d, std::vector<KeySequence> terminfoTable, int escDelayMs) {
    // The table is consulted at an ESC only, and an entry that is ESC alone
    // would make the Esc key wait for nothing.
    std::erase_if(terminfoTable, [](const KeySequence& s) { return s.bytes.size() < 2 || s.bytes[0] != EscByte; });
    d.table = std::move(terminfoTable);
    d.pending.clear();
    d.pendingSinceMs = 0;
    d.unwatchedSinceMs = -1;
    d.escDelayMs = escDelayMs < 0 ? DefaultEscDelayMs : std::min(escDelayMs, MaxDelayMs);
}

namespace {

constexpr std::string_view PasteStart = "\x1b[200~";
constexpr std::string_view PasteEnd = "\x1b[201~";

void EndPaste(KeyDecoder& d, std::vector<DecodedKey>& out) {
    DecodedKey k;
    k.kind = DecodedKey::Kind::Paste;
    k.text = std::move(d.pasted);
    out.push_back(std::move(k));
    d.pasted.clear();
    d.inPaste = false;
}

// Takes what belongs to a paste out of pending: the text up to its end
// mark, or all of it but a tail that may be the start of that mark. Returns
// true while the paste goes on.
bool TakePasted(KeyDecoder& d, int64_t nowMs, std::vector<DecodedKey>& out) {
    d.pasteLastMs = nowMs;
    const size_t end = d.pending.find(PasteEnd);
    if (end != std::string::npos) {
        d.pasted.append(d.pending, 0, end);
        d.pending.erase(0, end + PasteEnd.size());
        if (d.pasted.size() > MaxPasteBytes) d.pasted.resize(MaxPasteBytes);
        EndPaste(d, out);
        return false;
    }
    size_t keep = 0;
    for (size_t n = std::min(d.pending.size(), PasteEnd.size() - 1); n > 0; --n)
        if (std::string_view(d.pending).substr(d.pending.size() - n) == PasteEnd.substr(0, n)) {
            keep = n;
            break;
        }
    if (d.pasted.size() < MaxPasteBytes) d.pasted.append(d.pending, 0, d.pending.size() - keep);
    d.pending.erase(0, d.pending.size() - keep);
    return true;
}

}  // namespace

void DecoderFeed(KeyDecoder& d, const char* bytes, size_t n, int64_t nowMs, std::vector<DecodedKey>& out) {
    // What waited too long is settled before the new bytes can join it:
    // Esc pressed, then a letter a while later, is Esc and the letter.
    DecoderTimeout(d, nowMs, out);
    d.pending.append(bytes, n);
    for (;;) {
        if (d.inPaste) {
            if (TakePasted(d, nowMs, out)) return;
            continue;
        }
        const size_t start = d.pending.find(PasteStart);
        if (start == std::string::npos) break;
        // The keys before the paste are whole: the paste's mark ended them.
        std::string rest = d.pending.substr(start + PasteStart.size());
        d.pending.resize(start);
        const size_t used = ParsePending(d, true, out);
        d.pending.erase(0, used);
        d.pending = std::move(rest);
        d.inPaste = true;
    }
    if (d.pending.empty()) {
        d.unwatchedSinceMs = -1;
        return;
    }
    const bool waiting = d.pending.size() > n;
    const size_t used = ParsePending(d, false, out);
    d.pending.erase(0, used);
    if (!d.pending.empty() && !(waiting && used == 0)) d.pendingSinceMs = nowMs;
    d.unwatchedSinceMs = d.pending.empty() ? -1 : nowMs;
    if (d.pending.size() > MaxPending) {
        // Only an unfinished CSI gets this long. Keep it a CSI that can never
        // be a key, so that the rest of it is still swallowed when it comes.
        d.pending = "\x1b[<";
    }
}

void DecoderTimeout(KeyDecoder& d, int64_t nowMs, std::vector<DecodedKey>& out) {
    if (d.inPaste) {
        if (nowMs - d.pasteLastMs < PasteGapMs) return;
        d.pasted += d.pending;
        d.pending.clear();
        EndPaste(d, out);
        return;
    }
    if (d.pending.empty() || nowMs < PendingDeadline(d)) return;
    const size_t used = ParsePending(d, true, out);
    d.pending.erase(0, used);
}

void DecoderWatchFrom(KeyDecoder& d, int64_t nowMs) {
    if (d.unwatchedSinceMs >= 0 && !d.pending.empty())
        d.pendingSinceMs += std::max<int64_t>(0, nowMs - d.unwatchedSinceMs);
    d.unwatchedSinceMs = -1;
}

int DecoderWaitMs(const KeyDecoder& d, int64_t nowMs) {
    if (d.inPaste) return static_cast<int>(std::clamp<int64_t>(d.pasteLastMs + PasteGapMs - nowMs, 0, PasteGapMs));
    if (d.pending.empty()) return -1;
    return static_cast<int>(std::clamp<int64_t>(PendingDeadline(d) - nowMs, 0, MaxDelayMs));
}

}  // namespace qs
