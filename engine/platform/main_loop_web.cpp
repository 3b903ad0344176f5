// The browser's frame loop: emscripten calls the frame from each animation frame. The stack of
// the caller is kept (simulated infinite loop), so what main() built stays alive.
#include <emscripten/emscripten.h>

#include "engine/platform/main_loop.h"

namespace zv::platform {
namespace {

std::function<bool()>& current_frame() {
  static std::function<bool()> f;
  return f;
}

void step() {
  if (!current_frame()()) emscripten_cancel_main_loop();
}

}  // namespace

void run_main_loop(std::function<bool()> frame) {
  current_frame() = std::move(frame);
  emscripten_set_main_loop(&step, 0, 1);
}

}  // namespace zv::platform
