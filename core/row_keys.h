// core/row_keys.h: the widget keys of one drawn list, forgotten together when it is drawn again.
#pragma once

#include <string>
#include <vector>

namespace zv {

class Main;
namespace ui {
class Control;
}

// Rows keyed by rank, position or server text leave their keys in Main::widgets when the list
// shrinks or its records change; a list sets its rows' keys through one of these and forgets them
// before it draws again, so the map holds at most one drawing's keys.
class RowKeys {
 public:
  explicit RowKeys(Main& m) : m_(m) {}
  // Stores the widget under `key` (Main::set_widget), remembers the key, returns the widget.
  template <typename T>
  T* set(const std::string& key, T* c) {
    store(key, c);
    return c;
  }
  // Erases every remembered key from Main::widgets; before the list is drawn again.
  void forget();

 private:
  void store(const std::string& key, ui::Control* c);
  Main& m_;
  std::vector<std::string> keys_;  // keys set since the last forget(), one drawing's at most
};

}  // namespace zv
