// The native frame loop: one frame, then a sleep for what is left of 16 ms.
#include "engine/platform/main_loop.h"

#include <chrono>
#include <thread>

namespace zv::platform {

void run_main_loop(std::function<bool()> frame) {
  using clock = std::chrono::steady_clock;
  constexpr auto FRAME = std::chrono::milliseconds(16);
  for (bool running = true; running;) {
    auto start = clock::now();
    running = frame();
    auto spent = clock::now() - start;
    if (spent < FRAME) std::this_thread::sleep_for(FRAME - spent);
  }
}

}  // namespace zv::platform
