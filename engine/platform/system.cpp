// System services: the browser, the locale and the time zone.
#include <SDL.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "engine/platform/window.h"
#include "engine/platform/window_backends.h"
#include "engine/util/log.h"

namespace zv::platform {
namespace {

// A static inside the function is built on first use, so the hook can be set even during static
// initialisation. The reference lets set_open_url_hook() replace it in place.
std::function<bool(const std::string&)>& url_hook() {
  static std::function<bool(const std::string&)> hook;
  return hook;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool starts_with_nocase(const std::string& s, const char* prefix) {
  for (size_t i = 0; prefix[i]; ++i)
    if (i >= s.size() || std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// "vi_VN.UTF-8@euro" -> "vi_VN"; "" for the C locale or anything that is not a language tag.
std::string normalise_locale(std::string s) {
  // The encoding and modifier go first, so that the length test sees the bare tag: "C.UTF-8"
  // becomes "C", whose one letter is too short for a language.
  size_t cut = s.find_first_of(".@");
  if (cut != std::string::npos) s.resize(cut);
  for (char& c : s)
    if (c == '-') c = '_';
  size_t lang_len = s.find('_');
  if (lang_len == std::string::npos) lang_len = s.size();
  if (lang_len < 2 || lang_len > 3) return "";
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return "";
  return s;
}

// A zone name such as "Asia/Ho_Chi_Minh"; "" for anything else (POSIX TZ rules, paths).
std::string valid_zone(std::string z) {
  while (!z.empty() && std::isspace(static_cast<unsigned char>(z.back()))) z.pop_back();
  // The colon that TZ allows in front is dropped before the path test, so ":/etc/localtime" is
  // still refused as a path.
  if (!z.empty() && z[0] == ':') z.erase(0, 1);
  if (z.empty() || z[0] == '/' || z.find("..") != std::string::npos) return "";
  for (char c : z)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/' && c != '_' && c != '-' &&
        c != '+')
      return "";
  return z;
}

}  // namespace

bool is_http_url(const std::string& url) {
  size_t host;
  if (starts_with_nocase(url, "http://")) {
    host = 7;
  } else if (starts_with_nocase(url, "https://")) {
    host = 8;
  } else {
    return false;
  }
  if (host >= url.size() || url[host] == '/' || url[host] == '?' || url[host] == '#') return false;
  // The bytes are read as unsigned: as signed chars, UTF-8 bytes would be negative and fail the
  // `<= 0x20` test.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

void set_open_url_hook(std::function<bool(const std::string& url)> hook) {
  url_hook() = std::move(hook);
}

// The address check precedes the hook, so tests see the same refusals as the browser path. The
// hook in turn wins over the headless shortcut, and its result is returned as it is.
bool open_url(const std::string& url) {
  if (!is_http_url(url)) {
    log_warn("system", "refused to open a non-http address");
    return false;
  }
  if (url_hook()) return url_hook()(url);
  // A headless run (tests, tools) has no one to look at a browser.
  if (headless_window_count() > 0) {
    log_info("system", "headless: no browser opened");
    return true;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    log_warn("system", "cannot open the browser: %s", SDL_GetError());
    return false;
  }
  return true;
}

std::string system_locale() {
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    std::string out;
    // SDL ends the list with an entry whose language is null, so an empty list leaves `out` empty.
    // The strings belong to the list and are copied before it is freed.
    if (list[0].language) {
      out = list[0].language;
      if (list[0].country) out += std::string("_") + list[0].country;
    }
    SDL_free(list);
    out = normalise_locale(out);
    if (!out.empty()) return out;
  }
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    // The first variable that is set decides, even when it names no language: LC_ALL=C with
    // LANG=vi_VN.UTF-8 gives "".
    if (v && *v) return normalise_locale(v);
  }
  return "";
}

int utc_offset_minutes() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return 0;
  // tm_gmtoff is in seconds east of UTC, daylight saving included: 25200 gives 420, and zones to
  // the west are negative.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::string time_zone_name() {
  // A set TZ settles the answer, even as ""; the system files would describe a zone this process
  // does not use.
  if (const char* tz = std::getenv("TZ"); tz && *tz) return valid_zone(tz);
  {
    std::ifstream f("/etc/timezone");
    std::string line;
    if (f && std::getline(f, line)) {
      // An unusable line falls through to the link below instead of ending the search.
      std::string z = valid_zone(line);
      if (!z.empty()) return z;
    }
  }
  char buf[PATH_MAX];
  // readlink() adds no terminating zero, so `n` gives the length of the text.
  ssize_t n = readlink("/etc/localtime", buf, sizeof buf - 1);
  if (n > 0) {
    std::string target(buf, size_t(n));
    size_t at = target.find("zoneinfo/");
    // 9 is the length of "zoneinfo/": "/usr/share/zoneinfo/Asia/Ho_Chi_Minh" leaves
    // "Asia/Ho_Chi_Minh".
    if (at != std::string::npos) return valid_zone(target.substr(at + 9));
  }
  return "";
}

}  // namespace zv::platform
