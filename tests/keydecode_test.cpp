/*
 * Feeds raw terminal bytes to a key decoder with made-up clock times and compares the resulting
 * key, character and paste events with expected lists. Since the caller passes the time to the
 * decoder, delays are tested exactly and without sleeping. A shared table of sequences is run both
 * whole and cut into pieces through one helper, while the timing tests drive the decoder by hand:
 * init, feed, ask for the wait, time out. The last part builds key tables from the terminfo
 * entries installed on the machine, which goes through curses' global current terminal, so each of
 * those tests has to put that back.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/keydecode.h"
#include "platform/terminfo_keys.h"

#include <curses.h>
#include <fcntl.h>
#include <term.h>
#include <unistd.h>

namespace qs {
// Readable failures: which kind, which value.
void PrintTo(const DecodedKey& k, std::ostream* os) {
    // googletest finds this overload through the argument's namespace, so it has to stay in qs. A
    // paste is printed by its text because its value is just 0.
    if (k.kind == DecodedKey::Kind::Paste)
        *os << "Paste(" << k.text << ")";
    else
        *os << (k.kind == DecodedKey::Kind::Char ? "Char(" : "Key(") << k.value << ")";
}
}  // namespace qs

namespace {

using qs::DecodedKey;
using qs::KeyCode;
namespace Key = qs::Key;
using Keys = std::vector<DecodedKey>;

// Key codes are either small positive control codes, such as 10 for Ctrl-J, or negative. Function
// keys without a name here are given as numbers that count down within one modifier: Ctrl-F2 is
// -95, Ctrl-F3 is -96 and Ctrl-F10 is -103.
DecodedKey K(KeyCode k) { return {DecodedKey::Kind::Key, k}; }
// Takes a whole Unicode code point, not a byte: the two bytes C3 A9 are expected as one event with
// the value of U+00E9.
DecodedKey C(char32_t cp) { return {DecodedKey::Kind::Char, static_cast<int32_t>(cp)}; }
DecodedKey P(std::string text) { return {DecodedKey::Kind::Paste, 0, std::move(text)}; }

// One input and the events it must give after the last wait has run out. An empty key list is a
// real expectation: the bytes must be swallowed without leaving stray characters behind.
struct Case {
    const char* what;
    // A std::string rather than a char pointer, so that it can hold a zero byte. Ctrl-Space needs
    // std::string(1, '\0'), because a plain literal would end at the zero and give an empty input.
    std::string bytes;
    Keys keys;
};

// Real sequences, grouped by the terminal that sends them.
const std::vector<Case>& Sequences() {
    // clang-format off
    static const std::vector<Case> cases = {
        // xterm (TERM=xterm-256color), cursor keys in normal and application mode
        {"xterm Up", "\x1b[A", {K(Key::Up)}},
        {"xterm Down", "\x1b[B", {K(Key::Down)}},
        {"xterm Right", "\x1b[C", {K(Key::Right)}},
        {"xterm Left", "\x1b[D", {K(Key::Left)}},
        {"xterm app Up", "\x1bOA", {K(Key::Up)}},
        {"xterm app Left", "\x1bOD", {K(Key::Left)}},
        {"xterm Home", "\x1b[H", {K(Key::Home)}},
        {"xterm End", "\x1b[F", {K(Key::End)}},
        {"xterm app Home", "\x1bOH", {K(Key::Home)}},
        {"xterm app End", "\x1bOF", {K(Key::End)}},
        {"xterm Ins", "\x1b[2~", {K(Key::Ins)}},
        {"xterm Del", "\x1b[3~", {K(Key::Del)}},
        {"xterm PgUp", "\x1b[5~", {K(Key::PgUp)}},
        {"xterm PgDn", "\x1b[6~", {K(Key::PgDn)}},
        {"xterm F1", "\x1bOP", {K(Key::F1)}},
        {"xterm F4", "\x1bOS", {K(Key::F4)}},
        {"xterm F5", "\x1b[15~", {K(Key::F5)}},
        {"xterm F6", "\x1b[17~", {K(Key::F6)}},
        {"xterm F10", "\x1b[21~", {K(Key::F10)}},
        {"xterm F11", "\x1b[23~", {K(Key::F11)}},
        {"xterm F12", "\x1b[24~", {K(Key::F12)}},
        {"xterm Shift-F1", "\x1b[1;2P", {K(Key::ShiftF1)}},
        {"xterm Ctrl-F2", "\x1b[1;5Q", {K(-95)}},
        {"xterm Alt-F1", "\x1b[1;3P", {K(Key::AltF1)}},
        {"xterm Shift-F5", "\x1b[15;2~", {K(-88)}},
        {"xterm Ctrl-F10", "\x1b[21;5~", {K(-103)}},
        {"xterm Alt-F10", "\x1b[21;3~", {K(-113)}},
        {"xterm Shift-F11", "\x1b[23;2~", {K(Key::ShiftF11)}},
        {"xterm Shift-F12", "\x1b[24;2~", {K(Key::ShiftF12)}},
        {"xterm Ctrl-F11", "\x1b[23;5~", {K(Key::CtrlF11)}},
        {"xterm Ctrl-F12", "\x1b[24;5~", {K(Key::CtrlF12)}},
        {"xterm Alt-F11", "\x1b[23;3~", {K(Key::AltF11)}},
        {"xterm Alt-F12", "\x1b[24;3~", {K(Key::AltF12)}},
        {"xterm Ctrl-Alt-F1 counts as Alt", "\x1b[1;7P", {K(Key::AltF1)}},
        {"xterm Ctrl-Shift-F1 counts as Ctrl", "\x1b[1;6P", {K(Key::CtrlF1)}},
        {"xterm Ctrl-Left", "\x1b[1;5D", {K(Key::CtrlLeft)}},
        {"xterm Ctrl-Right", "\x1b[1;5C", {K(Key::CtrlRight)}},
        {"xterm Ctrl-Home", "\x1b[1;5H", {K(Key::CtrlHome)}},
        {"xterm Ctrl-End", "\x1b[1;5F", {K(Key::CtrlEnd)}},
        {"xterm Ctrl-PgUp", "\x1b[5;5~", {K(Key::CtrlPgUp)}},
        {"xterm Ctrl-PgDn", "\x1b[6;5~", {K(Key::CtrlPgDn)}},
        {"xterm Ctrl-Up", "\x1b[1;5A", {K(Key::CtrlUp)}},
        {"xterm Ctrl-Del", "\x1b[3;5~", {K(Key::CtrlDel)}},
        {"xterm Alt-Down", "\x1b[1;3B", {K(Key::AltDown)}},
        {"xterm Alt-PgDn", "\x1b[6;3~", {K(Key::AltPgDn)}},
        {"xterm Shift-Left is Left", "\x1b[1;2D", {K(Key::Left)}},
        {"xterm Shift-Del is Del", "\x1b[3;2~", {K(Key::Del)}},
        {"xterm Shift-Tab", "\x1b[Z", {K(Key::ShiftTab)}},
        {"xterm keypad Enter (application)", "\x1bOM", {K(Key::Enter)}},
        {"xterm keypad 7 (application)", "\x1bOw", {C('7')}},
        {"xterm keypad minus (application)", "\x1bOm", {C('-')}},
        {"old xterm Shift-F1", "\x1bO2P", {K(Key::ShiftF1)}},
        {"old xterm Ctrl-Up", "\x1b[5A", {K(Key::CtrlUp)}},

        // tmux (TERM=tmux-256color or screen)
        {"tmux Home", "\x1b[1~", {K(Key::Home)}},
        {"tmux End", "\x1b[4~", {K(Key::End)}},
        {"tmux Ctrl-Left", "\x1b[1;5D", {K(Key::CtrlLeft)}},
        {"tmux Ctrl-Home", "\x1b[1;5H", {K(Key::CtrlHome)}},
        {"tmux Ctrl-End", "\x1b[1;5F", {K(Key::CtrlEnd)}},
        {"tmux Ctrl-PgUp", "\x1b[5;5~", {K(Key::CtrlPgUp)}},
        {"tmux Shift-F3", "\x1b[1;2R", {K(-86)}},

        // GNU screen
        {"screen Home", "\x1b[1~", {K(Key::Home)}},
        {"screen End", "\x1b[4~", {K(Key::End)}},
        {"screen F1", "\x1bOP", {K(Key::F1)}},
        {"screen app Down", "\x1bOB", {K(Key::Down)}},

        // Linux console (TERM=linux)
        {"linux F1", "\x1b[[A", {K(Key::F1)}},
        {"linux F2", "\x1b[[B", {K(Key::F2)}},
        {"linux F5", "\x1b[[E", {K(Key::F5)}},
        {"linux F6", "\x1b[17~", {K(Key::F6)}},
        {"linux Home", "\x1b[1~", {K(Key::Home)}},
        {"linux End", "\x1b[4~", {K(Key::End)}},
        {"linux Ins", "\x1b[2~", {K(Key::Ins)}},
        {"linux Up", "\x1b[A", {K(Key::Up)}},
        {"linux Shift-F3", "\x1b[25~", {K(-86)}},
        {"linux Shift-F10", "\x1b[34~", {K(-93)}},
        {"linux keypad 5 is no key", "\x1b[G", {}},

        // rxvt
        {"rxvt F1", "\x1b[11~", {K(Key::F1)}},
        {"rxvt Home", "\x1b[7~", {K(Key::Home)}},
        {"rxvt End", "\x1b[8~", {K(Key::End)}},
        {"rxvt Ctrl-Left", "\x1bOd", {K(Key::CtrlLeft)}},
        {"rxvt Ctrl-Right", "\x1bOc", {K(Key::CtrlRight)}},
        {"rxvt Ctrl-F1", "\x1b[11^", {K(Key::CtrlF1)}},
        {"rxvt Ctrl-Home", "\x1b[7^", {K(Key::CtrlHome)}},
        {"rxvt Ctrl-PgDn", "\x1b[6^", {K(Key::CtrlPgDn)}},
        {"rxvt Shift-Home", "\x1b[7$", {K(Key::Home)}},
        {"rxvt Shift-F11", "\x1b[23$", {K(Key::ShiftF11)}},
        {"rxvt Shift-Left", "\x1b[d", {K(Key::Left)}},
        {"rxvt Ctrl-Shift-F3", "\x1b[25^", {K(Key::CtrlF1 - 2)}},

        // plain bytes
        {"Enter", "\r", {K(Key::Enter)}},
        {"Ctrl-J stays 10", "\n", {K(10)}},
        {"Tab", "\t", {K(Key::Tab)}},
        {"Backspace DEL", "\x7f", {K(Key::Backspace)}},
        {"Backspace BS", "\x08", {K(Key::Backspace)}},
        {"Ctrl-A", "\x01", {K(1)}},
        {"Ctrl-C", "\x03", {K(Key::CtrlC)}},
        {"Ctrl-D", "\x04", {K(Key::CtrlD)}},
        {"Ctrl-X", "\x18", {K(Key::CtrlX)}},
        {"Ctrl-Z", "\x1a", {K(Key::CtrlZ)}},
        {"Ctrl-Space", std::string(1, '\0'), {K(Key::CtrlAt)}},
        {"letters", "aZ 7+", {C('a'), C('Z'), C(' '), C('7'), C('+')}},
        {"e acute", "\xc3\xa9", {C(U'é')}},
        {"inverted question mark", "\xc2\xbf", {C(U'¿')}},
        {"light shade", "\xe2\x96\x91", {C(U'░')}},
        {"four-byte character", "\xf0\x9f\x98\x80", {C(0x1F600)}},

        // Alt: ESC and the key
        {"Alt-R", "\x1br", {K(Key::AltR)}},
        {"Alt-I", "\x1bi", {K(Key::AltI)}},
        {"Alt-D", "\x1b" "d", {K(Key::AltD)}},
        {"Alt-Shift-D", "\x1b" "D", {K(Key::AltD)}},
        {"Alt-1", "\x1b" "1", {K(Key::Alt1)}},
        {"Alt-9", "\x1b" "9", {K(-128)}},
        {"Alt-0", "\x1b" "0", {K(-129)}},
        {"Alt-minus", "\x1b-", {K(Key::AltMinus)}},
        {"Alt-Backspace", "\x1b\x7f", {K(Key::AltBackspace)}},
        {"Alt-o (lower case)", "\x1bo", {K(Key::AltO)}},
        {"Esc Esc", "\x1b\x1b", {K(Key::Esc), K(Key::Esc)}},
        {"Esc then Up", "\x1b\x1b[A", {K(Key::Esc), K(Key::Up)}},
        {"Esc then Enter", "\x1b\r", {K(Key::Esc), K(Key::Enter)}},
        {"Esc then e acute", "\x1b\xc3\xa9", {K(Key::Esc), C(U'é')}},
        {"Esc then comma", "\x1b,", {K(Key::Esc), C(',')}},

        // Reports and unknown sequences vanish whole
        {"bracketed paste is one event of its text", "\x1b[200~ab\x1b[201~", {P("ab")}},
        {"device attributes reply", "\x1b[?1;2c", {}},
        {"SGR mouse report", "\x1b[<0;10;5M", {}},
        {"cursor position report", "\x1b[24;80R", {}},
        {"unknown tilde number", "\x1b[99~x", {C('x')}},
        {"unknown final", "\x1b[1;5Xy", {C('y')}},
        {"intermediate byte", "\x1b[1 qz", {C('z')}},
        {"unknown SS3", "\x1bO~", {}},
        {"unknown Linux console F-key", "\x1b[[Zq", {C('q')}},
        {"keypad 5", "\x1b[E", {}},
        {"CSI broken by a control byte", "\x1b[1;\r", {K(Key::Enter)}},
        {"keys run together", "\x1b[A\x1b[Bq\x1bOP", {K(Key::Up), K(Key::Down), C('q'), K(Key::F1)}},

        // Malformed UTF-8 is dropped, what follows survives
        {"lone continuation byte", "\x80" "a", {C('a')}},
        {"lead byte then ASCII", "\xc3(", {C('(')}},
        {"overlong slash", "\xc0\xaf" "b", {C('b')}},
        {"overlong three-byte", "\xe0\x80\xaf" "c", {C('c')}},
        {"surrogate", "\xed\xa0\x80" "d", {C('d')}},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80" "e", {C('e')}},
        {"byte FF", "\xff" "f", {C('f')}},
        {"C1 control", "\xc2\x85" "g", {C('g')}},
        {"lead byte then another lead", "\xe2\xc3\xa9", {C(U'é')}},
    };
    // clang-format on
    return cases;
}

// Feeds the pieces at the given times, then lets every wait run out.
Keys Decode(const std::vector<std::pair<std::string, int64_t>>& pieces, std::vector<qs::KeySequence> table = {},
            int escDelay = 25) {
    // A fresh decoder for each call keeps bytes left over from one case out of the next. With the
    // default empty table, the decoder's built-in sequences have to do the work.
    qs::KeyDecoder d;
    qs::DecoderInit(d, std::move(table), escDelay);
    Keys out;
    // Keeps the time of the last piece, because the closing timeout is counted from there. Pieces
    // must therefore be listed in order of time.
    int64_t t = 0;
    for (const auto& [bytes, at] : pieces) {
        t = at;
        qs::DecoderFeed(d, bytes.data(), bytes.size(), t, out);
    }
    // 2000 ms is past the longest wait these tests allow, 1000 ms, so a lone Esc comes out and an
    // unfinished sequence is settled. Without this step, a case ending in ESC would lack its last
    // key.
    qs::DecoderTimeout(d, t + 2000, out);
    // Checked on each call, so any test that uses this helper also fails if bytes stay behind
    // after the waits are over.
    EXPECT_TRUE(d.pending.empty());
    return out;
}

// Even here the timeout matters: in "Esc Esc" nothing follows the second ESC, so it cannot be told
// from the start of a sequence until the wait ends.
TEST(KeyDecoder, DecodesRealSequencesInOneRead) {
    for (const Case& c : Sequences()) EXPECT_EQ(Decode({{c.bytes, 0}}), c.keys) << c.what;
}

TEST(KeyDecoder, SplitDeliveryGivesTheSameKeys) {
    for (const Case& c : Sequences()) {
        // Starts at 1 and stops before the size, so neither piece is empty. ESC [ A is tried as
        // ESC + "[A" and as "ESC [" + "A". The 5 ms gap stays below the 25 ms Esc delay, so a cut
        // right after ESC must not turn into a typed Esc.
        for (size_t cut = 1; cut < c.bytes.size(); ++cut)
            EXPECT_EQ(Decode({{c.bytes.substr(0, cut), 0}, {c.bytes.substr(cut), 5}}), c.keys)
                << c.what << " cut at " << cut;
        // One byte per millisecond makes the decoder pass through each partial state. The gap
        // between bytes is again far below the Esc delay.
        std::vector<std::pair<std::string, int64_t>> single;
        for (size_t i = 0; i < c.bytes.size(); ++i) single.push_back({c.bytes.substr(i, 1), static_cast<int64_t>(i)});
        EXPECT_EQ(Decode(single), c.keys) << c.what << " byte by byte";
    }
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
    qs::KeyDecoder d;
    qs::DecoderInit(d, {}, 25);
    Keys out;
    // With nothing pending the wait is -1, meaning there is no deadline, as opposed to 0 or more
    // milliseconds left.
    EXPECT_EQ(qs::DecoderWaitMs(d, 0), -1);
    qs::DecoderFeed(d, "\x1b", 1, 1000, out);
    EXPECT_TRUE(out.empty());
    // The ESC came at 1000 and the delay is 25, so the deadline is 1025. At 1010 there are 15 ms
    // left.
    EXPECT_EQ(qs::DecoderWaitMs(d, 1000), 25);
    EXPECT_EQ(qs::DecoderWaitMs(d, 1010), 15);
    // Tests both sides of the limit: after 24 ms the Esc must still be held back, and after
    // exactly 25 ms it must come out. A reader that sleeps for just the reported wait therefore
    // gets its key on the first try.
    qs::DecoderTimeout(d, 1024, out);
    EXPECT_TRUE(out.empty());
    qs::DecoderTimeout(d, 1025, out);
    EXPECT_EQ(out, Keys{K(Key::Esc)});
    EXPECT_EQ(qs::DecoderWaitMs(d, 1025), -1);
}

// A terminal sends Alt-R as ESC followed by r, the same bytes as Esc and then r typed by hand, so
// the time between them has to decide.
TEST(KeyDecoder, AltLetterOrEscThenLetterByTiming) {
    struct Timing {
        const char* what;
        int64_t letterAt;
        // Whether the reader got round to calling DecoderTimeout before the letter was read. The
        // outcome must not depend on it.
        bool timeoutCalledBetween;
        Keys keys;
    };
    const Timing cases[] = {
        {"together", 0, false, {K(Key::AltR)}},
        {"within the delay", 20, false, {K(Key::AltR)}},
        {"after the delay, timeout not yet called", 40, false, {K(Key::Esc), C('r')}},
        {"after the delay, timeout called", 40, true, {K(Key::Esc), C('r')}},
    };
    for (const Timing& c : cases) {
        qs::KeyDecoder d;
        qs::DecoderInit(d, {}, 25);
        Keys out;
        qs::DecoderFeed(d, "\x1b", 1, 0, out);
        // At 39 ms the 25 ms are over, so Esc is already out before the letter arrives at 40.
        if (c.timeoutCalledBetween) qs::DecoderTimeout(d, c.letterAt - 1, out);
        // When no timeout was called, the feed itself has to notice that the held ESC is too old
        // and give it out before looking at the new byte. Otherwise the row at 40 ms would wrongly
        // become Alt-R.
        qs::DecoderFeed(d, "r", 1, c.letterAt, out);
        EXPECT_EQ(out, c.keys) << c.what;
    }
}

TEST(KeyDecoder, TimeSpentOnQueuedKeysDoesNotCutASequence) {
    // Keys piled up: a full read ends inside a sequence, the reader acts on
    // the keys before it for a while, then reads the rest, which had long
    // been waiting in the terminal.
    struct Busy {
        const char* what;
        std::string first, rest;
        // How long the reader was occupied before it looked at the terminal again. 300 ms is well
        // past both the 25 ms Esc delay and the longer wait for a started sequence.
        int64_t busyMs;
        Keys keys;
    };
    const Busy cases[] = {
        {"ESC ends the read", "x\x1b", "[C", 300, {C('x'), K(Key::Right)}},
        {"ESC [ ends the read", "x\x1b[", "C", 300, {C('x'), K(Key::Right)}},
        {"Alt-letter cut", "\x1b", "r", 300, {K(Key::AltR)}},
        {"cut UTF-8", "\xc3", "\xa9", 300, {C(U'\u00e9')}},
    };
    for (const Busy& c : cases) {
        qs::KeyDecoder d;
        qs::DecoderInit(d, {}, 25);
        Keys out;
        qs::DecoderFeed(d, c.first.data(), c.first.size(), 0, out);
        // Restarts the wait at 300, so the rest, fed at 301, counts as 1 ms late instead of 301.
        // Without this call, ESC and r would come out as Esc and the letter r.
        qs::DecoderWatchFrom(d, c.busyMs);
        qs::DecoderFeed(d, c.rest.data(), c.rest.size(), c.busyMs + 1, out);
        EXPECT_EQ(out, c.keys) << c.what;
    }
    // Watched from then on, a lone Esc is still Esc once its delay is up,
    // counted from when the reader looked again; a second look changes nothing.
    qs::KeyDecoder d;
    qs::DecoderInit(d, {}, 25);
    Keys out;
    qs::DecoderFeed(d, "x\x1b", 2, 0, out);
    qs::DecoderWatchFrom(d, 300);
    // Must not move the start again: the deadline stays 300 + 25 = 325, which leaves 15 ms at 310.
    // If each look restarted the wait, a reader that polls often would never see the Esc.
    qs::DecoderWatchFrom(d, 310);
    EXPECT_EQ(qs::DecoderWaitMs(d, 310), 15);
    qs::DecoderTimeout(d, 325, out);
    EXPECT_EQ(out, (Keys{C('x'), K(Key::Esc)}));
}

// What happens to leftovers depends on whether a person could have typed them. ESC [ gives both
// keys and ESC O reads as Alt-O, but once a parameter or a second bracket has come, it is a broken
// key sequence and its bytes must not show up as text.
TEST(KeyDecoder, UnfinishedSequencesAtTheTimeout) {
    // clang-format off
    const Case cases[] = {
        {"CSI with parameters is dropped", "\x1b[1;5", {}},
        {"ESC [ alone was typed", "\x1b[", {K(Key::Esc), C('[')}},
        {"ESC O alone is Alt-O", "\x1bO", {K(Key::AltO)}},
        {"SS3 with a modifier is dropped", "\x1bO5", {}},
        {"Linux console prefix is dropped", "\x1b[[", {}},
        {"cut UTF-8 is dropped", "\xe2\x96", {}},
        {"keys before it survive", "x\x1b[2", {C('x')}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Decode({{c.bytes, 0}}), c.keys) << c.what;
}

// 60 ms is past the 25 ms Esc delay but within the 100 ms given to a sequence that has already
// begun. At 1500 ms that limit is over too, so the old start is dropped and the late D counts as a
// typed letter.
TEST(KeyDecoder, StartedSequenceWaitsLongerThanLoneEsc) {
    // A link that splits "ESC [" from its final byte by more than the Esc delay.
    EXPECT_EQ(Decode({{"\x1b[", 0}, {"A", 60}}), Keys{K(Key::Up)});
    // The same longer wait holds for a character cut between its UTF-8 bytes.
    EXPECT_EQ(Decode({{"\xc3", 0}, {"\xa9", 60}}), Keys{C(U'é')});
    // but not for ever: the wait counts from the first byte, more bytes
    // that do not finish the sequence do not extend it
    EXPECT_EQ(Decode({{"\x1b[1;5", 0}, {"D", 1500}}), Keys{C('D')});
    qs::KeyDecoder d;
    qs::DecoderInit(d, {}, 25);
    Keys out;
    qs::DecoderFeed(d, "\x1b[", 2, 0, out);
    qs::DecoderFeed(d, "1", 1, 30, out);
    // The first bytes came at 0 and the limit is 100, so at 30 there are 70 ms left. A wait
    // restarted by the new byte would say 100.
    EXPECT_EQ(qs::DecoderWaitMs(d, 30), 70);
    // Exactly at the limit the sequence is dropped without an event, and the buffer must be empty
    // so that the next key starts afresh.
    qs::DecoderTimeout(d, 100, out);
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(d.pending.empty());
}

TEST(KeyDecoder, EscDelayIsConfigurableButAtMostOneSecond) {
    qs::KeyDecoder d;
    Keys out;
    qs::DecoderInit(d, {}, 200);
    qs::DecoderFeed(d, "\x1b", 1, 0, out);
    EXPECT_EQ(qs::DecoderWaitMs(d, 0), 200);
    // 150 ms would be too late with the 25 ms used elsewhere, but it is within the 200 set here,
    // so the two bytes still form Alt-Q.
    qs::DecoderFeed(d, "q", 1, 150, out);
    EXPECT_EQ(out, Keys{K(Key::AltQ)});

    // The same decoder is set up again, and a delay of 60000 must be cut to 1000. Decode's closing
    // timeout and the random test rely on that upper limit.
    qs::DecoderInit(d, {}, 60000);
    qs::DecoderFeed(d, "\x1b", 1, 0, out);
    EXPECT_EQ(qs::DecoderWaitMs(d, 0), 1000);
}

// A sequence that does not end must not make the buffer grow with it, yet the decoder has to
// remember that it is inside one, or the surplus digits would appear as typed text.
TEST(KeyDecoder, RunawayCsiStaysSmallAndIsSwallowedWhole) {
    qs::KeyDecoder d;
    qs::DecoderInit(d, {}, 25);
    Keys out;
    std::string seq = "\x1b[";
    seq += std::string(300, '1');
    // 302 bytes in steps of 7 give 44 feeds, the last of a single byte, hence the std::min. The
    // limit is checked after each feed, not just at the end.
    for (size_t i = 0; i < seq.size(); i += 7) {
        qs::DecoderFeed(d, seq.data() + i, std::min<size_t>(7, seq.size() - i), 0, out);
        EXPECT_LE(d.pending.size(), 80u);
    }
    // The ~ ends the long sequence and is swallowed with it; k is the first byte that belongs to
    // the user again. Time 1 keeps the wait from running out first.
    qs::DecoderFeed(d, "~k", 2, 1, out);
    EXPECT_EQ(out, Keys{C('k')});
}

// Entries from the table win over the built-in meaning, and a longer entry wins over a shorter one
// that it starts with. Entries that are empty, do not start with ESC or are ESC alone must be
// ignored, as they would hide ordinary typing.
TEST(KeyDecoder, TerminfoTableComesFirstWithLongestMatch) {
    const std::vector<qs::KeySequence> table = {
        {"\x1b\t", Key::ShiftTab},  // the Linux console's back-tab
        {"\x1b[1~", Key::F9},       // made up, to see it beat the built-in Home
        {"\x1b[1;5~", Key::F10},    // longer entry sharing a prefix
        {"", Key::F1},              // junk a table must not let through
        {"x", Key::F2},
        {"\x1b", Key::F3},
        {"\x1b[1", Key::F8},  // made up: a prefix of two longer entries
    };
    EXPECT_EQ(Decode({{"\x1b\t", 0}}, table), Keys{K(Key::ShiftTab)});
    EXPECT_EQ(Decode({{"\x1b[1~", 0}}, table), Keys{K(Key::F9)});
    // The first piece already holds the entry ESC [ 1, which is F8. The decoder must not settle
    // for it while a longer entry can still follow, and the ~ then makes F10.
    EXPECT_EQ(Decode({{"\x1b[1;5", 0}, {"~", 5}}, table), Keys{K(Key::F10)});
    EXPECT_EQ(Decode({{"\x1b[1", 0}, {"~", 5}}, table), Keys{K(Key::F9)});
    // The shorter match is not lost by waiting: when the time runs out, it is given out instead of
    // being dropped as an unfinished sequence.
    EXPECT_EQ(Decode({{"\x1b[1", 0}}, table), Keys{K(Key::F8)});  // nothing longer came
    // Shows that the entries for "x" and for a bare ESC had no effect: x remains a character and
    // ESC remains Esc instead of F2 and F3.
    EXPECT_EQ(Decode({{"x\x1b", 0}}, table), (Keys{C('x'), K(Key::Esc)}));
    EXPECT_EQ(Decode({{"\x1b[A", 0}}, table), Keys{K(Key::Up)});  // the built-in still works
}

// Turns each code page byte into UTF-8 and expects the decoder to give the same code point back,
// so a glyph can be entered as text. Byte 0 is left out by starting at 1.
TEST(KeyDecoder, ReadsBackEveryCodePage437Glyph) {
    for (int b = 1; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        const std::string utf8 = qs::Cp437ToUtf8(text);
        // These three decode to keys rather than characters, so the comparison with a Char event
        // below would not hold for them.
        if (b == '\t' || b == '\n' || b == '\r') continue;
        EXPECT_EQ(Decode({{utf8, 0}}), Keys{C(qs::Cp437ToUnicode(static_cast<uint8_t>(b)))}) << "byte " << b;
    }
}

TEST(KeyDecoder, RandomBytesNeverGiveControlCharactersOrStrayCodes) {
    // The fixed seed makes each run use the same bytes, so a failure can be repeated.
    std::mt19937 rng(437);
    // Bytes that open, continue or end sequences, and pieces of UTF-8. Evenly spread random bytes
    // would seldom get deep into a sequence; one in four is still drawn from the full range.
    const std::string alphabet = "\x1b[O;~^$12356789ABCDHPSZadz\xc3\xa9\xe2\x96\x80\xff\r";
    for (int round = 0; round < 400; ++round) {
        qs::KeyDecoder d;
        qs::DecoderInit(d, {}, 25);
        Keys out;
        int64_t t = 0;
        for (int piece = 0; piece < 20; ++piece) {
            std::string bytes;
            // Gives 0 to 5 bytes, so feeding an empty piece is covered as well.
            const size_t len = rng() % 6;
            for (size_t i = 0; i < len; ++i)
                bytes.push_back(rng() % 4 == 0 ? static_cast<char>(rng() % 256) : alphabet[rng() % alphabet.size()]);
            // Steps of 0 to 39 ms fall on both sides of the 25 ms Esc delay.
            t += static_cast<int64_t>(rng() % 40);
            if (rng() % 3 == 0) qs::DecoderTimeout(d, t, out);
            qs::DecoderFeed(d, bytes.data(), bytes.size(), t, out);
            const int wait = qs::DecoderWaitMs(d, t);
            EXPECT_LE(wait, 1000);
            // The wait is negative exactly when nothing is pending. A reader that blocks on a
            // negative wait would otherwise leave a held key stuck, or wake up for nothing.
            EXPECT_EQ(wait < 0, d.pending.empty());
        }
        // No wait may be longer than 1000 ms, so this must empty the buffer whatever state the
        // last piece left.
        qs::DecoderTimeout(d, t + 1000, out);
        EXPECT_TRUE(d.pending.empty());
        for (const DecodedKey& k : out) {
            if (k.kind == DecodedKey::Kind::Char) {
                // Together these limits keep out the control characters, DEL, the C1 range,
                // surrogates and values past the end of Unicode, however broken the input was.
                EXPECT_GE(k.value, 0x20);
                EXPECT_NE(k.value, 0x7F);
                EXPECT_FALSE(k.value >= 0x80 && k.value <= 0x9F);
                EXPECT_FALSE(k.value >= 0xD800 && k.value <= 0xDFFF);
                EXPECT_LE(k.value, 0x10FFFF);
            } else {
                EXPECT_NE(k.value, 0);
                // A key is a control code from 1 to 31 or a negative code down to -255; 0 is no
                // key, and a positive code above 31 would look like a character.
                EXPECT_TRUE((k.value >= 1 && k.value <= 31) || (k.value < 0 && k.value >= -255)) << k.value;
            }
        }
    }
}

// The modifier is the xterm parameter: 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl and 8 for Meta.
// So 6 is Shift and Ctrl and counts as Ctrl, while 8 is all of the first three and counts as Alt.
// Where no modified code exists, as for Shift-Left or Ctrl-Tab, and for 0 or 99, the base key
// comes back unchanged.
TEST(KeyDecoder, ApplyKeyModifierFollowsThePcPriorities) {
    struct Mod {
        KeyCode base;
        int modifier;
        KeyCode expected;
    };
    const Mod cases[] = {
        {Key::F1, 1, Key::F1},         {Key::F1, 2, Key::ShiftF1},    {Key::F10, 5, -103},
        {Key::F10, 3, -113},           {Key::F1, 8, Key::AltF1},      {Key::F12, 6, Key::CtrlF12},
        {Key::F11, 9, Key::AltF11},    {Key::Left, 5, Key::CtrlLeft}, {Key::Left, 2, Key::Left},
        {Key::PgUp, 5, Key::CtrlPgUp}, {Key::Home, 7, Key::AltHome},  {Key::Tab, 5, Key::Tab},
        {Key::Right, 0, Key::Right},   {Key::Right, 99, Key::Right},
    };
    for (const Mod& c : cases)
        EXPECT_EQ(qs::ApplyKeyModifier(c.base, c.modifier), c.expected) << c.base << " with " << c.modifier;
}

// The key table of a named terminfo entry; the terminal set up before is
// put back afterwards.
std::vector<qs::KeySequence> TableFor(const char* term) {
    // setupterm replaces curses' global cur_term, so the old one is remembered first.
    TERMINAL* before = cur_term;
    // setupterm wants a file descriptor for the terminal; /dev/null lets the test run without one.
    const int fd = open("/dev/null", O_RDWR);
    // Passing the address matters: with a null pointer setupterm prints a message and ends the
    // program when an entry is not found, instead of returning an error.
    int err = 0;
    std::vector<qs::KeySequence> table;
    if (setupterm(term, fd, &err) == OK) {
        // Has to come before del_curterm, because the table is read from the current terminal.
        table = qs::BuildTerminfoKeyTable();
        del_curterm(cur_term);
    } else {
        // Notes the failure but does not return, so the old terminal is still put back and the
        // descriptor closed. The caller gets an empty table.
        ADD_FAILURE() << "no terminfo entry for " << term;
    }
    // Comes after del_curterm, which frees the entry that cur_term was pointing to.
    set_curterm(before);
    close(fd);
    return table;
}

// Gives the key of the first entry with exactly these bytes, or Key::None, so a missing entry
// shows up as a wrong key in the comparison.
KeyCode TableKey(const std::vector<qs::KeySequence>& table, const std::string& bytes) {
    for (const qs::KeySequence& s : table)
        if (s.bytes == bytes) return s.key;
    return Key::None;
}

// The two lists check different things: what was read from terminfo, and what the user gets in the
// end, where the built-in sequences may fill gaps in the table.
struct TermCase {
    const char* term;
    std::vector<std::pair<std::string, KeyCode>> inTable;  // entries the table must have
    std::vector<Case> decoded;                             // through the full decoder
};

TEST(TerminfoKeys, ReadsTheKeysOfRealEntries) {
    // clang-format off
    const TermCase cases[] = {
        {"xterm-256color",
         {{"\x1bOH", Key::Home}, {"\x1bOF", Key::End}, {"\x1bOP", Key::F1},
          {"\x1b[24~", Key::F12}, {"\x1b[1;2P", Key::ShiftF1}, {"\x1b[24;2~", Key::ShiftF12},
          {"\x1b[1;5P", Key::CtrlF1}, {"\x1b[23;5~", Key::CtrlF11}, {"\x1b[1;5D", Key::CtrlLeft},
          {"\x1b[6;5~", Key::CtrlPgDn}, {"\x1b[1;3C", Key::AltRight}, {"\x1b[Z", Key::ShiftTab},
          {"\x1bOM", Key::Enter}},
         {{"Ctrl-F3", "\x1b[1;5R", {K(-96)}}, {"Up", "\x1bOA", {K(Key::Up)}}}},
        {"tmux-256color",
         {{"\x1b[1~", Key::Home}, {"\x1b[4~", Key::End}, {"\x1bOA", Key::Up},
          {"\x1b[1;5D", Key::CtrlLeft}, {"\x1b[1;5H", Key::CtrlHome}, {"\x1b[5;5~", Key::CtrlPgUp},
          {"\x1b[23;2~", Key::ShiftF11}, {"\x1b[21;5~", -103}},
         {{"Ctrl-Right", "\x1b[1;5C", {K(Key::CtrlRight)}}, {"Del", "\x1b[3~", {K(Key::Del)}}}},
        {"screen",
         {{"\x1b[1~", Key::Home}, {"\x1b[4~", Key::End}, {"\x1bOP", Key::F1},
          {"\x1b[2~", Key::Ins}, {"\x1b[6~", Key::PgDn}},
         // screen's entry has no Ctrl-keys; tmux sends them anyway
         {{"Ctrl-Left", "\x1b[1;5D", {K(Key::CtrlLeft)}}, {"End", "\x1b[4~", {K(Key::End)}}}},
        {"linux",
         {{"\x1b[[A", Key::F1}, {"\x1b[[E", Key::F5}, {"\x1b[1~", Key::Home}, {"\x1b[4~", Key::End},
          {"\x1b[A", Key::Up}, {"\x1b\t", Key::ShiftTab}, {"\x1b[25~", -86}, {"\x1b[34~", -93}},
         {{"back-tab", "\x1b\t", {K(Key::ShiftTab)}}, {"F2", "\x1b[[B", {K(Key::F2)}}}},
    };
    // clang-format on
    for (const TermCase& c : cases) {
        const std::vector<qs::KeySequence> table = TableFor(c.term);
        // Looks for the listed entries alone; others in the table are allowed, since the installed
        // terminfo may hold more keys.
        for (const auto& [bytes, key] : c.inTable)
            EXPECT_EQ(TableKey(table, bytes), key) << c.term << " " << testing::PrintToString(bytes);
        // The rule for the table as a whole: at least two bytes, beginning with ESC. A shorter or
        // plain entry would compete with a typed Esc or letter.
        for (const qs::KeySequence& s : table) {
            EXPECT_GE(s.bytes.size(), 2u) << c.term;
            EXPECT_EQ(s.bytes[0], '\x1b') << c.term;
        }
        for (const Case& d : c.decoded) EXPECT_EQ(Decode({{d.bytes, 0}}, table), d.keys) << c.term << " " << d.what;
    }
}

TEST(TerminfoKeys, NoTerminalGivesAnEmptyTable) {
    // set_curterm returns the terminal it replaces, which is put back below so that later tests do
    // not run without one.
    TERMINAL* before = set_curterm(nullptr);
    EXPECT_TRUE(qs::BuildTerminfoKeyTable().empty());
    set_curterm(before);
}

}  // namespace
