// A clean program state for UI tests: blank screen, colour set, scripted
// keys, instant beeps.
#pragma once
#include <gtest/gtest.h>

#include "model/tables.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/video.h"
#include "ui/screen.h"
#include "ui/state.h"

namespace qs::testing {

inline void ResetProgramState() {
    ResetVideo();
    ResetUiState();
    ResetKeyboardState();
    SetScriptMode(true);
    SetInstantWaits(true);
    Speaker() = SpeakerLog{};
    SetColorScheme(DefaultColors(false));
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProgramState();
        PopupChecks() = PopupCheck{};
        PopupChecks().on = true;
    }
    // Every test through the screens also checks that each pop-up it opened
    // gave back the screen it covered.
    void TearDown() override {
        ClearScriptedKeys();
        const PopupCheck& check = PopupChecks();
        EXPECT_EQ(check.faults, 0) << "a pop-up left the screen changed, first at row " << check.firstFaultRow
                                   << ", column " << check.firstFaultCol;
        PopupChecks() = PopupCheck{};
    }
};

}  // namespace qs::testing
