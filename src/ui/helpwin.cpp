// Placeholder until the help windows land: every operation is inert.
#include "ui/helpwin.h"

namespace qs {
void EditorHeader(std::string_view) {}
void KeyBar(KeySet& acceptKeys, KeySet& exitKeys, int) {
    acceptKeys = KeyBit::PgUp | KeyBit::PgDn | KeyBit::Up | KeyBit::Down | KeyBit::Tab |
                 KeyBit::ShiftTab | KeyBit::Enter;
    exitKeys = acceptKeys | KeyBit::Esc;
}
void HelpWindow(int&) {}
int SavePrompt(std::string_view) { return 1; }
void PromptBox(int, int, int, int, int, std::string& title, int) { title.clear(); }
void PrintLines(std::string_view, int&, int, int) {}
void ShowValueDisplay() {}
void ShowConfigField(int, bool) {}
}  // namespace qs
