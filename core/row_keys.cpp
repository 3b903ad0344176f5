// A list's row keys: set through Main::set_widget, erased together before the next drawing.
#include "core/row_keys.h"

#include "core/main.h"

namespace zv {

void RowKeys::store(const std::string& key, ui::Control* c) {
  m_.set_widget(key, c);
  keys_.push_back(key);
}

void RowKeys::forget() {
  for (const std::string& k : keys_) m_.widgets.erase(k);
  keys_.clear();
}

}  // namespace zv
