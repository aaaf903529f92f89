/*
 * Draws the menu once, one item a row from row 9 with its letter in front, then moves the bar by
 * repainting colours only. Each key yields a new position and whether to choose; the bar is moved
 * first, so `selection` already names the chosen item when Enter is returned. A disabled item can
 * carry the bar and show its help, but cannot be chosen.
 */
#include "ui/menu.h"

#include <algorithm>

#include "ui/helpwin.h"
#include "ui/keys.h"
#include "ui/screen.h"

namespace qs {

namespace {
constexpr int LetterCol = 22;
constexpr int TextCol = 24;

int ItemColour(const MenuItem& item) {
    return item.disabled < 0 ? Color(ColorRole::MenuItemOff) : Color(ColorRole::MenuItem);
}
int BarColour(const MenuItem& item) {
    return item.disabled < 0 ? Color(ColorRole::MenuBarOff) : Color(ColorRole::MenuBar);
}
}  // namespace

KeyCode MenuSelect(const std::vector<MenuItem>& items, int& selection) {
    int count = static_cast<int>(items.size());
    // An empty menu counts as left with Esc, and the selection is not touched. The clamp below
    // needs at least one item.
    if (count == 0) return Key::Esc;
    std::vector<std::string> texts;
    texts.reserve(items.size());
    for (const auto& it : items) texts.push_back(it.text);
    int width = LongestItem(texts) + 1;
    for (int i = 1; i <= count; ++i) {
        const MenuItem& it = items[static_cast<size_t>(i - 1)];
        std::string padded = it.text;
        // All texts are padded to the same width, so the bar has one length on every item.
        padded.resize(static_cast<size_t>(width), ' ');
        PrintAt(8 + i, LetterCol, std::string(1, static_cast<char>(64 + i)), ItemColour(it));
        PrintAt(8 + i, TextCol, padded, ItemColour(it));
    }
    selection = std::clamp(selection, 1, count);
    for (;;) {
        const MenuItem& cur = items[static_cast<size_t>(selection - 1)];
        PaintAttr(8 + selection, TextCol, width, BarColour(cur));
        KeyCode key = GetKey();
        int next = selection;
        bool choose = false;
        if (key == Key::Home || key == Key::PgUp) {
            next = 1;
        } else if (key == Key::End || key == Key::PgDn) {
            next = count;
        } else if (key == Key::Up) {
            next = selection == 1 ? count : selection - 1;
        } else if (key == Key::Down) {
            next = selection == count ? 1 : selection + 1;
        } else if (key == Key::F1) {
            // HelpWindow writes to the number it is given, so it gets a copy and the item keeps
            // its own.
            int help = cur.help;
            HelpWindow(help, HelpContext{});
        } else if (key == Key::Esc) {
            return Key::Esc;
        } else if (key == Key::Enter) {
            choose = cur.disabled >= 0;
        } else if ((key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z')) {
            // Setting bit 0x20 makes the letter lower case, so 'C' and 'c' both give 3. A letter
            // past the end moves the bar to the last item without choosing it: with 5 items, 'G'
            // gives 7, next becomes 5 and choose stays false.
            int wanted = (key | 0x20) - 'a' + 1;
            next = std::min(wanted, count);
            choose = wanted <= count && items[static_cast<size_t>(wanted - 1)].disabled >= 0;
        }
        next = std::clamp(next, 1, count);
        if (next != selection) {
            // `cur` still refers to the item the bar is leaving, so its own colour is restored
            // before the selection changes.
            PaintAttr(8 + selection, TextCol, width, ItemColour(cur));
            selection = next;
            PaintAttr(8 + selection, TextCol, width, BarColour(items[static_cast<size_t>(selection - 1)]));
        }
        if (choose) return Key::Enter;
    }
}

}  // namespace qs
