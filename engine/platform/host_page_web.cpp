// The real host page. Every argument crosses as JSON text and every value coming back is checked
// for its kind in the page script below (a text, a finite number, a flag, or nothing); no script
// text is ever put together from data, and a page function that throws changes nothing.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/platform/web_backends.h"
#include "engine/platform/web_js.h"
#include "engine/util/log.h"

namespace zv::platform {
namespace {

// clang-format off
EM_JS(char*, zv_page_get_global, (const char* name), {
  var v;
  try { v = window[UTF8ToString(name)]; } catch (e) { return 0; }
  return zvWeb.cScalar(v);
});

EM_JS(int, zv_page_has_function, (const char* name), {
  try { return typeof window[UTF8ToString(name)] === 'function' ? 1 : 0; } catch (e) { return 0; }
});

EM_JS(char*, zv_page_call, (const char* name, const char* args_json), {
  var f, args, r, n = UTF8ToString(name);
  try { f = window[n]; } catch (e) { return 0; }
  if (typeof f !== 'function') return 0;
  try { args = JSON.parse(UTF8ToString(args_json)); } catch (e) { return 0; }
  if (!Array.isArray(args)) args = [args];
  try { r = f.apply(window, args); } catch (e) {
    console.warn('page: ' + n + ' failed: ' + e);
    return 0;
  }
  return zvWeb.cScalar(r);
});

EM_JS(char*, zv_page_location, (int full), {
  try { return zvWeb.cText(String(full ? location.href : location.origin)); } catch (e) { return 0; }
});

EM_JS(char*, zv_page_storage_get, (const char* key), {
  return zvWeb.cText(zvWeb.get(UTF8ToString(key)));
});

EM_JS(int, zv_page_storage_set, (const char* key, const char* value), {
  return zvWeb.set(UTF8ToString(key), UTF8ToString(value)) ? 1 : 0;
});

EM_JS(void, zv_page_storage_remove, (const char* key), {
  zvWeb.remove(UTF8ToString(key));
});
// clang-format on

class WebHostPage final : public HostPage {
 public:
  Json get_global(std::string_view name) const override {
    auto text = take_js_text(zv_page_get_global(std::string(name).c_str()));
    return text ? json_parse(*text) : Json();
  }
  bool has_function(std::string_view name) const override {
    return zv_page_has_function(std::string(name).c_str()) != 0;
  }
  Json call(std::string_view name, const Json& args) override {
    const Json list = args.is_array() ? args : Json::array({args});
    auto text = take_js_text(zv_page_call(std::string(name).c_str(), json_dump(list).c_str()));
    return text ? json_parse(*text) : Json();
  }
  std::string location_origin() const override {
    return take_js_text(zv_page_location(0)).value_or("");
  }
  std::string location_href() const override {
    return take_js_text(zv_page_location(1)).value_or("");
  }
  std::optional<std::string> storage_get(std::string_view key) const override {
    return take_js_text(zv_page_storage_get(std::string(key).c_str()));
  }
  bool storage_set(std::string_view key, std::string_view value) override {
    return zv_page_storage_set(std::string(key).c_str(), std::string(value).c_str()) != 0;
  }
  void storage_remove(std::string_view key) override {
    zv_page_storage_remove(std::string(key).c_str());
  }
};

}  // namespace

std::unique_ptr<HostPage> make_web_host_page() { return std::make_unique<WebHostPage>(); }

}  // namespace zv::platform
