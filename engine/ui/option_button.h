// A drop-down: a button showing the selected item; a click opens the list above everything,
// choosing an item selects it and reports it; a press outside closes the list.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/widgets.h"

namespace zv::ui {

class OptionButton : public Button {
 public:
  OptionButton();
  void add_item(std::string text, int id = -1);  // id -1: the item's index
  void set_item_text(int index, std::string text);
  void clear_items();
  int item_count() const { return static_cast<int>(items_.size()); }
  const std::string& item_text(int index) const;  // "" when out of range
  int item_id(int index) const;                   // -1 when out of range
  int index_of_id(int id) const;                  // -1 when absent
  // Selects by index without reporting (code changes are not the player's choice); -1 clears.
  void select(int index);
  int selected() const { return selected_; }
  int selected_id() const { return item_id(selected_); }
  bool is_open() const { return popup_.is_valid(); }
  void open_list();        // what a click does; the list lives in the screen's overlay
  void choose(int index);  // what picking an item in the list does: select and report
  float max_list_height = 320;
  Signal<int> item_selected;  // index chosen by the player

 protected:
  Vec2 get_minimum_size() const override;  // the button's, plus room for the arrow
  void draw(DrawContext& ctx) override;

 private:
  struct Item {
    std::string text;
    int id;
  };
  std::vector<Item> items_;
  int selected_ = -1;
  WeakRef<Control> popup_;
  TextRun arrow_;
};

}  // namespace zv::ui
