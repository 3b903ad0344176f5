// One token per feature object: callbacks that may outlive the object (HTTP replies, track-pack
// downloads, tweens, timers) check it before they run. Neither copyable nor movable: the token is
// the object's own.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace zv {

class Lifetime {
 public:
  Lifetime() = default;
  Lifetime(const Lifetime&) = delete;
  Lifetime& operator=(const Lifetime&) = delete;

  // True while the owner lives; for AssetMgr's owner_alive and tween bindings.
  std::function<bool()> alive_fn() const {
    return [w = std::weak_ptr<const bool>(token_)] { return !w.expired(); };
  }
  // `fn` wrapped so that it does nothing once the owner is gone.
  template <typename F>
  auto guard(F fn) const {
    return [w = std::weak_ptr<const bool>(token_), fn = std::move(fn)](auto&&... args) {
      if (!w.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }
  // Ends the owner's callbacks early (a new session, a rebuilt screen); new ones run again.
  void renew() { token_ = std::make_shared<const bool>(true); }

 private:
  std::shared_ptr<const bool> token_ = std::make_shared<const bool>(true);
};

}  // namespace zv
