// The client's entry point: opens the window and runs the frame loop.
#include <cstdio>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/window.h"

int main() {
  zv::platform::WindowOptions opts;
  auto window = zv::platform::open_window(opts);
  if (!window) {
    std::fprintf(stderr, "zorvik: cannot open a window (no display? try: xvfb-run -a ./scripts/run)\n");
    return 1;
  }
  std::vector<zv::platform::Event> events;
  for (bool running = true; running;) {
    events.clear();
    window->poll_events(events);
    for (const auto& e : events) running &= e.type != zv::platform::EventType::quit;
    window->swap();
  }
  return 0;
}
