// What the browser tests may read of the running client, as JSON from the exported
// zv_web_probe(): the window's input as it reached the client, a few facts of the main scene and
// the session, and where the login widgets are, so a test can press them. It changes nothing.
#pragma once

#include <memory>

#include "core/main.h"
#include "engine/platform/window.h"

namespace zv {

// Wraps the window so the probe sees every event the client receives.
std::unique_ptr<platform::Window> make_probed_window(std::unique_ptr<platform::Window> inner);
// The scene, services and frame count that zv_web_probe() reports; set once it exists.
void set_probe_scene(const Main* scene, Net* net, const I18n* i18n);
void count_probe_frame();

}  // namespace zv
