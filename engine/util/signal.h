// A named event with listeners, emitted on the game thread (`auth_result`, `lang_changed` ...).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;
  // Returns an id for disconnect().
  uint64_t connect(Slot slot) {
    slots_.push_back({++next_id_, std::move(slot)});
    return next_id_;
  }
  void disconnect(uint64_t id) {
    for (auto& s : slots_)
      if (s.first == id) s.second = nullptr;
  }
  // Listeners connected during emit run from the next emit on.
  void emit(Args... args) {
    size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i)
      if (slots_[i].second) slots_[i].second(args...);
  }
  size_t listener_count() const {
    size_t n = 0;
    for (auto& s : slots_) n += s.second ? 1 : 0;
    return n;
  }

 private:
  std::vector<std::pair<uint64_t, Slot>> slots_;
  uint64_t next_id_ = 0;
};

}  // namespace zv
