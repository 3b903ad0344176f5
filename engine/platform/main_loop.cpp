// The native frame loop: one frame, then a sleep for what is left of 16 ms.
#include "engine/platform/main_loop.h"

#include <chrono>
#include <thread>

namespace zv::platform {

void run_main_loop(std::function<bool()> frame) {
  // Where vsync is unavailable (Xvfb, some drivers) the loop sleeps to a 60 Hz schedule checked
  // after the frame's swap, so a frame is drawn only to be presented and the FPS line (which
  // times frame starts) reads 60, not a spin rate. A swap that waited for vsync is already late
  // for its slot and does not sleep. Whole milliseconds would give 62.5 frames a second.
  using clock = std::chrono::steady_clock;
  constexpr clock::duration FRAME = std::chrono::microseconds(16667);
  clock::time_point next = clock::now();
  for (bool running = true; running;) {
    running = frame();
    next += FRAME;
    const clock::time_point now = clock::now();
    if (now < next)
      std::this_thread::sleep_until(next);
    else if (now - next > FRAME)
      next = now;  // after a slow frame, a new schedule rather than a burst of catch-up frames
  }
}

}  // namespace zv::platform
