/*
 * Keeps one screen state, handed out by reference.
 */
#include "platform/video.h"

namespace qs {

namespace {
VideoState g_video;
}

VideoState& Video() { return g_video; }

// Assigns in place, so earlier references stay valid.
void ResetVideo() { g_video = VideoState{}; }

}  // namespace qs
