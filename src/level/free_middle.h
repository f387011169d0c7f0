// The middle of the screen that the level's HUD leaves free: between the top bar and the
// dashboard, clear of the pads at the sides. Read from where the HUD's parts actually lie on this
// screen (wide screens push the pads out to the edges, tall ones push the bars up and down), so a
// view can put the car where nothing is drawn over it.
//
// It is the largest rectangle around the screen's centre that no part (with everything showing
// under it) overlaps. A part that covers the centre itself is left out of account.
#pragma once
#include <vector>

#include "platform/ui/hit_test.h"

namespace bl {

class Object;

// `parts` count while they show (a parking sensor's bar moves the middle a little while it does);
// the first 32 are taken into account.
ScreenRect free_middle(const std::vector<Object*>& parts, int width, int height);

}  // namespace bl
