// The web page that hosts the client. Natively there is none: services hold a null HostPage*
// and take their native paths. Arguments always travel JSON-encoded and a page function is only
// called when the page defines it; no script text is ever built from data.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/json.h"

namespace zv::platform {

class HostPage {
 public:
  virtual ~HostPage() = default;
  // The page's global `window.<name>` (names such as "__ZV_CHALLENGE_CODE__"); null when unset.
  virtual Json get_global(std::string_view name) const = 0;
  virtual bool has_function(std::string_view name) const = 0;
  // Calls `window.<name>(...args)` when defined; returns its result, or null when undefined.
  virtual Json call(std::string_view name, const Json& args) = 0;
  // The page's location origin ("https://host:port") and full address.
  virtual std::string location_origin() const = 0;
  virtual std::string location_href() const = 0;
  // The page's local storage.
  virtual std::optional<std::string> storage_get(std::string_view key) const = 0;
  virtual bool storage_set(std::string_view key, std::string_view value) = 0;
  virtual void storage_remove(std::string_view key) = 0;
};

// A value as JSON text that is also safe inside a page script and an HTML script element: "<",
// ">", "&", U+2028 and U+2029 are written as \u escapes, so no text (a user name, a chat line,
// "</script>") can end a string, the script or the element.
std::string page_json_text(const Json& value);
// The one script expression that calls `window[fn](...args)` for a page that evaluates script:
// the name and the arguments enter only as page_json_text literals; the function runs only when
// the page defines it, a throw is caught, and the expression yields the JSON text of the result
// ("null" when undefined, not a function or thrown).
std::string page_call_script(std::string_view fn, const Json& args);

// A scripted page for tests: globals and storage are seeded, every call is recorded.
class FakeHostPage final : public HostPage {
 public:
  Json get_global(std::string_view name) const override {
    const Json* v = jfind(globals, name);
    return v ? *v : Json();
  }
  bool has_function(std::string_view name) const override {
    for (auto& f : functions)
      if (f == name) return true;
    return false;
  }
  Json call(std::string_view name, const Json& args) override {
    calls.push_back({std::string(name), args, page_json_text(args)});
    if (!has_function(name)) return Json();
    const Json* r = jfind(results, name);
    return r ? *r : Json();
  }
  std::string location_origin() const override { return origin; }
  std::string location_href() const override { return href; }
  std::optional<std::string> storage_get(std::string_view key) const override {
    const Json* v = jfind(storage, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
  }
  bool storage_set(std::string_view key, std::string_view value) override {
    storage[std::string(key)] = std::string(value);
    return true;
  }
  void storage_remove(std::string_view key) override { storage.erase(std::string(key)); }

  struct Call {
    std::string name;
    Json args;
    std::string encoded;  // the arguments as a real page receives them (page_json_text)
  };
  Json globals = Json::object();
  std::vector<std::string> functions;  // names the page defines
  Json results = Json::object();       // function name -> what it returns
  Json storage = Json::object();
  std::string origin, href;
  std::vector<Call> calls;
};

}  // namespace zv::platform
