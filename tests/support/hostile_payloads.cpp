#include "support/hostile_payloads.h"

#include <limits>

namespace zv::testrig {

Json all_keys(const HostileKeys& keys, const Json& number, const Json& text, const Json& flag,
              const Json& array, const Json& object) {
  Json d = Json::object();
  for (const char* k : keys.numbers) d[k] = number;
  for (const char* k : keys.texts) d[k] = text;
  for (const char* k : keys.flags) d[k] = flag;
  for (const char* k : keys.arrays) d[k] = array;
  for (const char* k : keys.objects) d[k] = object;
  return d;
}

Json deep_record(int levels) {
  Json j = Json::object();
  for (int i = 0; i < levels; ++i) j = Json{{"room", j}, {"a", Json::array({j.is_null() ? 0 : 1})}};
  return j;
}

std::string HostilePayload::frame(const std::string& op) const {
  std::string out = "{\"op\":" + json_dump(Json(op));
  if (!omit_d) out += ",\"d\":" + json_dump(d);
  return out + "}";
}

std::vector<HostilePayload> hostile_payloads(const HostileKeys& keys) {
  const double huge = 1e308;
  const int64_t imax = std::numeric_limits<int64_t>::max();
  const int64_t imin = std::numeric_limits<int64_t>::min();
  const double above_float = 1e39;  // finite as a double, inf once cast to float
  auto every = [&](const Json& number, const Json& txt, const Json& flag, const Json& array,
                   const Json& object) { return all_keys(keys, number, txt, flag, array, object); };
  return {
      {"missing_d", Json(), true},
      {"d_null", Json()},
      {"d_array", Json::array({1, 2, 3})},
      {"d_string", "S2C"},
      {"d_number", 12},
      {"empty", Json::object()},
      {"every_key_null", every(nullptr, nullptr, nullptr, nullptr, nullptr)},
      {"strings_for_numbers", every("12", 7, "true", "[]", "{}")},
      {"huge_numbers", every(huge, huge, huge, Json::array({huge, -huge}), Json{{"id", huge}})},
      {"int_limits", every(imax, -imax, 1, Json::array({imax}), Json{{"id", -imax}})},
      {"int_min", every(imin, imin, imin, Json::array({imin}), Json{{"id", imin}})},
      {"above_float", every(above_float, -above_float, above_float,
                            Json::array({above_float, -above_float}), Json{{"id", above_float}})},
      {"negative_numbers", every(-1, "-1", 0, Json::array({-1}), Json{{"id", -1}, {"laps", -1}})},
      {"nan_like_texts",
       every("NaN", "Infinity", "-1e999", Json::array({"NaN"}), Json{{"id", "NaN"}})},
  };
}

}  // namespace zv::testrig
