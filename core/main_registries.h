// The three registries that tie features to the main scene without one growing function: the op
// table behind `_on_packet`, the re-translation steps and the session resets. Each feature fills
// them in plain code in its constructor (never through static registrar objects).
#pragma once

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/util/json.h"

namespace zv {

using OpHandler = std::function<void(const Json& d)>;

// Op name to the one handler that consumes it.
class OpTable {
 public:
  // Adds a row. A second handler for one op is refused (false), the first kept, and the op
  // remembered in duplicates() so that a test fails on it.
  bool add(const std::string& op, const std::string& owner, OpHandler handler);
  // Runs the op's handler; false for an op no feature handles, which is ignored.
  bool dispatch(const std::string& op, const Json& d) const;
  bool handles(const std::string& op) const { return rows_.count(op) > 0; }
  // One "OP  owner" line per row, sorted by op: the whole dispatch table in one place.
  std::string describe() const;
  const std::vector<std::string>& duplicates() const { return duplicates_; }
  size_t size() const { return rows_.size(); }

 private:
  struct Row {
    std::string owner;
    OpHandler handler;
  };
  std::unordered_map<std::string, Row> rows_;
  std::vector<std::string> duplicates_;
};

// Steps run in the order they were added (the features' construction order).
class OrderedSteps {
 public:
  void add(const std::string& owner, std::function<void()> step);
  void run() const;
  std::vector<std::string> owners() const;  // in run order
  size_t size() const { return steps_.size(); }

 private:
  struct Step {
    std::string owner;
    std::function<void()> fn;
  };
  std::vector<Step> steps_;
};

}  // namespace zv
