// The packaged fonts as the defaults of the UI theme and of the 3D labels: what the app and the
// headless test rig both start with, so labels measure the same in both.
#pragma once

#include <string>

#include "engine/text/font.h"

namespace zv {

// Loads the fonts from <asset_root>/assets/fonts and installs them; the theme and the labels keep
// their own references. A missing font file leaves the built-in defaults (ok() is then false).
text::FontSet wire_app_fonts(const std::string& asset_root);
// Puts the built-in, font-less defaults back (tests, between rigs).
void unwire_app_fonts();

}  // namespace zv
