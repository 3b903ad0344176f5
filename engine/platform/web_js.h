// Texts handed from the page's script to C++: allocated with malloc by the script, taken over here.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace zv::platform {

// Takes a malloc'd UTF-8 text from the page (null for none) and frees it.
inline std::optional<std::string> take_js_text(char* p) {
  if (!p) return std::nullopt;
  std::string s(p);
  std::free(p);
  return s;
}

}  // namespace zv::platform
