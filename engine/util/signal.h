// A named event with listeners, emitted on the game thread (`auth_result`, `lang_changed` ...).
// Re-entrant: a listener may connect or disconnect listeners of the same signal, itself included,
// or emit it again, while it runs. Listeners connected during an emit run from the next emit on;
// one disconnected during an emit does not run again, not even later in the same emit.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zv {

template <typename... Args>
class Signal;

// Disconnects its listener when destroyed (or on reset()); safe to outlive the signal. Move-only.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(std::weak_ptr<void> owner, std::function<void()> off)
      : owner_(std::move(owner)), off_(std::move(off)) {}
  ScopedConnection(ScopedConnection&& o) noexcept { *this = std::move(o); }
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      reset();
      owner_ = std::move(o.owner_);
      off_ = std::move(o.off_);
      o.off_ = nullptr;
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { reset(); }
  // Disconnects now; nothing when the signal is already gone or this holds no connection.
  void reset() {
    if (off_ && owner_.lock()) off_();
    off_ = nullptr;
    owner_.reset();
  }
  bool connected() const { return off_ && !owner_.expired(); }

 private:
  std::weak_ptr<void> owner_;  // the signal's listener list; expired once the signal is gone
  std::function<void()> off_;
};

template <typename... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;
  Signal() = default;
  // A copy starts with no listeners: listeners belong to the object that was connected to.
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  // Returns an id for disconnect().
  uint64_t connect(Slot slot) {
    State& s = state();
    s.slots.push_back({++s.next_id, std::make_shared<Slot>(std::move(slot))});
    return s.next_id;
  }
  // Connects for as long as the returned connection lives.
  [[nodiscard]] ScopedConnection connect_scoped(Slot slot) {
    const uint64_t id = connect(std::move(slot));
    std::weak_ptr<State> weak = state_;
    return ScopedConnection(state_, [weak, id] {
      if (auto s = weak.lock()) disconnect_in(*s, id);
    });
  }
  void disconnect(uint64_t id) {
    if (state_) disconnect_in(*state_, id);
  }
  void emit(Args... args) {
    if (!state_ || state_->slots.empty()) return;
    // The state and each running slot are held here, so a listener that destroys the signal's
    // owner, reallocates the list or drops itself does not pull them from under the call.
    std::shared_ptr<State> keep = state_;
    State& s = *keep;
    const size_t n = s.slots.size();  // listeners added during this emit wait for the next
    ++s.depth;
    for (size_t i = 0; i < n && i < s.slots.size(); ++i) {
      std::shared_ptr<Slot> fn = s.slots[i].fn;
      if (fn && *fn) (*fn)(args...);
    }
    if (--s.depth == 0 && s.dead > 0) compact(s);
  }
  size_t listener_count() const {
    if (!state_) return 0;
    size_t n = 0;
    for (auto& e : state_->slots) n += e.fn ? 1 : 0;
    return n;
  }

 private:
  struct Entry {
    uint64_t id;
    std::shared_ptr<Slot> fn;  // null once disconnected; erased when no emit is running
  };
  struct State {
    std::vector<Entry> slots;
    uint64_t next_id = 0;
    int depth = 0;  // emits running (a listener may emit again)
    size_t dead = 0;
  };
  State& state() {
    if (!state_) state_ = std::make_shared<State>();
    return *state_;
  }
  static void compact(State& s) {
    std::erase_if(s.slots, [](const Entry& e) { return !e.fn; });
    s.dead = 0;
  }
  static void disconnect_in(State& s, uint64_t id) {
    for (auto& e : s.slots)
      if (e.id == id && e.fn) {
        e.fn = nullptr;
        ++s.dead;
      }
    if (s.depth == 0 && s.dead > 0) compact(s);
  }
  std::shared_ptr<State> state_;  // made on the first connect
};

}  // namespace zv
