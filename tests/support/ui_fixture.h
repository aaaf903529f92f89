// A clean program state for UI tests: blank screen, colour set, scripted
// keys, instant beeps.
#pragma once
#include <gtest/gtest.h>

#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/screen.h"
#include "ui/state.h"
#include "ui/tables.h"

namespace qs::testing {

inline void ResetProgramState() {
    ResetVideo();
    ResetUiState();
    ResetKeyboardState();
    SetScriptMode(true);
    SetInstantWaits(true);
    Speaker() = SpeakerLog{};
    SetColorScheme(DefaultColors(false));
    LoadAllStartArrays(Started());
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProgramState(); }
    void TearDown() override { ClearScriptedKeys(); }
};

}  // namespace qs::testing
