// Hostile and wrong-typed payloads for the readers of an op table's rows: the same attacks fed to
// every row, whatever keys its readers take. A test names the keys by the type its readers expect
// and adds the attacks of its own records:
//   const HostileKeys KEYS{.numbers = {"uid", "lap"}, .texts = {"nickname"}, ...};
//   std::vector<HostilePayload> all = hostile_payloads(KEYS);
//   all.push_back({"markup_names", all_keys(KEYS, 1, "[b]\u202E", true, Json::array(), Json())});
//   for (const HostilePayload& p : all) rig.feed_text(p.frame("S2C_RACE_GO"));
#pragma once

#include <string>
#include <vector>

#include "engine/util/json.h"

namespace zv::testrig {

// The keys the readers take, by the type they expect.
struct HostileKeys {
  std::vector<const char*> numbers, texts, flags, arrays, objects;
};

// A record with every key set to the value given for its type.
Json all_keys(const HostileKeys& keys, const Json& number, const Json& text, const Json& flag,
              const Json& array, const Json& object);
// `levels` records nested in each other, under "room" and in the array "a".
Json deep_record(int levels);

// One payload and the frame that carries it.
struct HostilePayload {
  std::string name;
  Json d;
  bool omit_d = false;                             // the frame has no "d" at all
  std::string frame(const std::string& op) const;  // {"op":op,"d":d} as the server's text
};

// The attacks every reader meets: "d" missing or not a record, empty, every key null, every key
// of the wrong type, numbers huge, at the integer limits (INT64_MIN too), beyond float range and
// negative, texts that read as numbers.
std::vector<HostilePayload> hostile_payloads(const HostileKeys& keys);

}  // namespace zv::testrig
