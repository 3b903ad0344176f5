// Where things live: the per-user data folder and the packaged-asset root.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>

#include "engine/platform/storage.h"
#include "engine/util/log.h"

namespace zv::platform {
namespace {

bool is_dir(const std::string& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string strip_slash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

std::string find_asset_root() {
  if (char* base = SDL_GetBasePath()) {
    std::string dir = strip_slash(base);
    SDL_free(base);
    // Installed next to the executable, or the build's folder a few levels above a binary.
    for (int up = 0; up <= 3; ++up) {
      std::string cand = dir + "/assets_root";
      if (is_dir(cand + "/assets") || is_dir(cand + "/data")) return cand;
      size_t slash = dir.rfind('/');
      if (slash == std::string::npos || slash == 0) break;
      dir.resize(slash);
    }
  }
#ifdef ZV_ASSET_DIR
  return ZV_ASSET_DIR;
#else
  return "assets_root";
#endif
}

}  // namespace

std::string user_data_dir_for(const char* xdg_data_home, const char* home) {
  // The XDG rules: an unset or empty XDG_DATA_HOME means ~/.local/share, and a relative one is
  // invalid and ignored. SDL's own pref path takes an empty one as the root folder.
  auto under = [](const char* base, const char* rest) {
    std::string b = strip_slash(base);
    return (b == "/" ? std::string() : b) + rest;
  };
  if (xdg_data_home && xdg_data_home[0] == '/') return under(xdg_data_home, "/zorvik/zorvik");
  if (home && home[0] == '/') return under(home, "/.local/share/zorvik/zorvik");
  return "zorvik_data";
}

std::string user_data_dir() {
  static const std::string dir = [] {
#if defined(__linux__)
    std::string out = user_data_dir_for(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
#else
    std::string out = "zorvik_data";
    if (char* pref = SDL_GetPrefPath("zorvik", "zorvik")) {
      out = strip_slash(pref);
      SDL_free(pref);
    }
#endif
    if (out == "zorvik_data")
      log_warn("storage", "no per-user folder; using %s beside the working folder", out.c_str());
    return out;
  }();
  return dir;
}

std::string asset_root() {
  static const std::string root = find_asset_root();
  return root;
}

std::optional<std::string> read_asset(std::string_view rel) {
  if (!is_safe_relative_path(rel)) {
    log_warn("asset", "refused an unsafe asset path");
    return std::nullopt;
  }
  return read_file(asset_root() + "/" + std::string(rel));
}

}  // namespace zv::platform
