#include "engine/util/json.h"

#include <cmath>
#include <limits>

namespace zv {

bool json_nesting_within(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      if (++depth > max_depth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

Json json_parse(std::string_view text) {
  // The parser and every copy of a record recurse once per level: a few hundred kilobytes of
  // brackets would overflow the stack, so such a text is refused before it is parsed.
  if (!json_nesting_within(text, MAX_JSON_DEPTH)) return Json(Json::value_t::discarded);
  // The parser takes a NUL byte as the end of its input, so `{"a":1}\0{"b":2}` would read as its
  // first value. No JSON text holds a raw NUL (inside strings it must be escaped), so any NUL
  // is refused.
  if (text.find('\0') != std::string_view::npos) return Json(Json::value_t::discarded);
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

std::string json_dump(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string json_dump(const OrderedJson& value) {
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

int64_t jint_v(const Json& v, int64_t def) {
  // is_number_integer() is also true for unsigned values, so those are told apart first: above
  // INT64_MAX they would wrap negative.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<int64_t>();
  if (v.is_number_float()) {
    double f = v.get<double>();
    if (!std::isfinite(f)) return def;
    // 2^63 is exactly representable; anything at or beyond it clamps.
    if (f >= 9223372036854775808.0) return std::numeric_limits<int64_t>::max();
    if (f <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(f));
  }
  return def;
}

double jfloat_v(const Json& v, double def) {
  if (v.is_number()) {
    double f = v.get<double>();
    return std::isfinite(f) ? f : def;
  }
  return def;
}

std::string jstr_v(const Json& v, const std::string& def) {
  return v.is_string() ? v.get_ref<const std::string&>() : def;
}

bool jbool_v(const Json& v, bool def) { return v.is_boolean() ? v.get<bool>() : def; }

const Json* jfind(const Json& d, std::string_view key) {
  if (!d.is_object()) return nullptr;
  auto it = d.find(key);
  return it == d.end() ? nullptr : &*it;
}

bool jhas(const Json& d, std::string_view key) { return jfind(d, key) != nullptr; }

int64_t jint(const Json& d, std::string_view key, int64_t def) {
  const Json* v = jfind(d, key);
  return v ? jint_v(*v, def) : def;
}

double jfloat(const Json& d, std::string_view key, double def) {
  const Json* v = jfind(d, key);
  return v ? jfloat_v(*v, def) : def;
}

std::string jstr(const Json& d, std::string_view key, const std::string& def) {
  const Json* v = jfind(d, key);
  return v ? jstr_v(*v, def) : def;
}

bool jbool(const Json& d, std::string_view key, bool def) {
  const Json* v = jfind(d, key);
  return v ? jbool_v(*v, def) : def;
}

const Json& empty_json_array() {
  static const Json a = Json::array();
  return a;
}

const Json& empty_json_object() {
  static const Json o = Json::object();
  return o;
}

const Json& jarr(const Json& d, std::string_view key) {
  const Json* v = jfind(d, key);
  return v && v->is_array() ? *v : empty_json_array();
}

const Json& jobj(const Json& d, std::string_view key) {
  const Json* v = jfind(d, key);
  return v && v->is_object() ? *v : empty_json_object();
}

std::string encode_op_frame(std::string_view op, int64_t seq, const Json& d) {
  std::string out;
  out.reserve(64);
  out += "{\"op\":";
  out += json_dump(Json(std::string(op)));
  out += ",\"seq\":";
  out += std::to_string(seq);
  out += ",\"d\":";
  out += d.is_object() ? json_dump(d) : std::string("{}");
  out += '}';
  return out;
}

}  // namespace zv
