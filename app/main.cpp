// The client's entry point: opens the window and runs the frame loop until the window closes.
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/window.h"

int main() {
  zv::platform::WindowOptions opts;
  auto window = zv::platform::open_window(opts);
  if (!window) {
    std::fprintf(stderr,
                 "zorvik: cannot open a window. Without a display, start it under a virtual one:\n"
                 "  xvfb-run -a ./scripts/run\n");
    return 1;
  }
  zv::platform::SystemClock clock;
  std::vector<zv::platform::Event> events;
  constexpr uint64_t FRAME_MSEC = 16;  // caps the loop where vsync is unavailable (Xvfb)
  for (bool running = true; running;) {
    uint64_t start = clock.ticks_msec();
    events.clear();
    window->poll_events(events);
    for (const auto& e : events) running &= e.type != zv::platform::EventType::quit;
    window->swap();
    uint64_t spent = clock.ticks_msec() - start;
    if (spent < FRAME_MSEC)
      std::this_thread::sleep_for(std::chrono::milliseconds(FRAME_MSEC - spent));
  }
  return 0;
}
