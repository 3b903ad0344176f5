// The frame loop. Natively a loop capped near 60 frames a second (vsync is missing under Xvfb);
// in the browser its animation frames drive `frame`, so nothing ever sleeps or blocks.
#pragma once

#include <functional>

namespace zv::platform {

// Calls `frame` once per display frame until it returns false. Natively it then returns; in the
// browser it never returns (the page keeps running) and the loop simply stops.
void run_main_loop(std::function<bool()> frame);

}  // namespace zv::platform
