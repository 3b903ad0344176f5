// The registries that tie features to the main scene without one growing function: the op table
// behind `_on_packet`, the re-translation steps and the lifecycle steps (session reset, race
// start, race end, screen change). Each feature fills them in plain code in its constructor
// (never through static registrar objects) and resets only its own fields there.
#pragma once

#include <functional>
#include <string>
#include <string_view>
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
  // Gives an op's row a second entry that takes the payload's text (decoded without a
  // document); the row must exist. The text entry returns false to be given the document.
  bool add_text(const std::string& op, std::function<bool(std::string_view d_text)> handler);
  // Runs the op's text entry; false when it has none or it declined.
  bool dispatch_text(const std::string& op, std::string_view d_text) const;
  std::vector<std::string> text_ops() const;  // the ops with a text entry
  // One "OP  owner" line per row, sorted by op: the whole dispatch table in one place.
  std::string describe() const;
  const std::vector<std::string>& duplicates() const { return duplicates_; }
  size_t size() const { return rows_.size(); }

 private:
  struct Row {
    std::string owner;
    OpHandler handler;
    std::function<bool(std::string_view)> text_handler;
  };
  std::unordered_map<std::string, Row> rows_;
  std::vector<std::string> duplicates_;
};

// Steps run in the order they were added (the features' construction order), each given what
// the point it runs at knows.
template <typename... Args>
class StepList {
 public:
  void add(const std::string& owner, std::function<void(Args...)> step) {
    steps_.push_back({owner, std::move(step)});
  }
  void run(Args... args) const {
    // By index and on a copy: a step may add another, which runs from the next run on.
    const size_t n = steps_.size();
    for (size_t i = 0; i < n; ++i)
      if (auto fn = steps_[i].fn) fn(args...);
  }
  std::vector<std::string> owners() const {  // in run order
    std::vector<std::string> out;
    for (const auto& s : steps_) out.push_back(s.owner);
    return out;
  }
  size_t size() const { return steps_.size(); }

 private:
  struct Step {
    std::string owner;
    std::function<void(Args...)> fn;
  };
  std::vector<Step> steps_;
};
using OrderedSteps = StepList<>;

// What a race start knows; all three outlive the steps.
struct RaceStart {
  const Json& load;   // the RaceLoad payload
  const Json& room;   // its room (an object, {} when missing)
  const Json& track;  // the catalog's record of the room's track
};

}  // namespace zv
