// store/store.h: the garage, shop, lottery, tuning, top-up, events and VIP plans.
#pragma once

namespace zv {

class Main;

class Store {
 public:
  explicit Store(Main& m) : m_(m) {}
  // Top-up
  // The quick top-up dialog; the currency counters' "+" buttons open it.
  void _open_quick_topup_modal();

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv
