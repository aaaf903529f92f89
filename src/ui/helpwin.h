// Header and key bar of the editors, help windows, the save prompt and the
// small display operations used while forms are drawn.
#pragma once
#include <string>
#include <string_view>

#include "ui/keys.h"

namespace qs {

void EditorHeader(std::string_view fileName);
void KeyBar(KeySet& acceptKeys, KeySet& exitKeys, int context);
void HelpWindow(int& helpNumber);
// 0 = resume editing, -1 = save and leave, 1 = leave without saving.
int SavePrompt(std::string_view editorKind);
void PromptBox(int top, int left, int bottom, int right, int titleCol, std::string& title,
               int promptCol);
void PrintLines(std::string_view text, int& row, int col, int colour);
void ShowValueDisplay();
void ShowConfigField(int fieldNumber, bool shifted);

// KeyBar contexts below zero.
constexpr int KeyBarConfigField = -1;
constexpr int KeyBarNamePrompt = -2;
constexpr int KeyBarMainMenu = -3;

}  // namespace qs
