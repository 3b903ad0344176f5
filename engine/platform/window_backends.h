// The two window backends behind open_window (internal to the platform module).
#pragma once

#include <memory>

#include "engine/platform/window.h"

namespace zv::platform {

std::unique_ptr<Window> make_headless_window(const WindowOptions& opts);
// Null (and a logged reason) when SDL video, the window or the GL ES 3.0 context fails.
std::unique_ptr<Window> make_sdl_window(const WindowOptions& opts);
// Count of open headless windows: while one is open, open_url never starts a browser.
int& headless_window_count();

}  // namespace zv::platform
