/*
 * Shows the selected item's text on a button and offers the others in a popup list. Pressing it
 * builds a new panel in the screen's overlay from the current items, and a click there comes back
 * through choose(), which selects, closes the popup and emits item_selected. Calling select()
 * directly changes the selection silently. An index of -1 stands for no selection.
 */
#include "engine/ui/option_button.h"

#include "engine/ui/containers.h"
#include "engine/ui/screen.h"
#include "engine/ui/theme.h"

namespace zv::ui {

namespace {
// Gives item_text something lasting to refer to when the index is out of range.
const std::string EMPTY;
constexpr const char* ARROW = "\xE2\x96\xBC";  // ▼
}  // namespace

OptionButton::OptionButton() {
  set_h_align(HAlign::left);
  pressed.connect([this] { open_list(); });
}

// A negative id is replaced by the item's index, counted before it is added: the third item gets
// 2. If nothing is selected yet, the first item becomes selected.
void OptionButton::add_item(std::string text, int id) {
  items_.push_back({std::move(text), id < 0 ? static_cast<int>(items_.size()) : id});
  if (selected_ < 0) select(0);
}

void OptionButton::set_item_text(int index, std::string text) {
  if (index < 0 || index >= item_count()) return;
  items_[static_cast<size_t>(index)].text = std::move(text);
  if (index == selected_) set_text(items_[static_cast<size_t>(index)].text);
}

void OptionButton::clear_items() {
  items_.clear();
  selected_ = -1;
  set_text("");
}

const std::string& OptionButton::item_text(int i) const {
  return i >= 0 && i < item_count() ? items_[static_cast<size_t>(i)].text : EMPTY;
}

int OptionButton::item_id(int i) const {
  return i >= 0 && i < item_count() ? items_[static_cast<size_t>(i)].id : -1;
}

// With duplicate ids the lowest index wins.
int OptionButton::index_of_id(int id) const {
  for (int i = 0; i < item_count(); ++i)
    if (items_[static_cast<size_t>(i)].id == id) return i;
  return -1;
}

void OptionButton::select(int i) {
  if (i < -1 || i >= item_count()) return;
  selected_ = i;
  set_text(i >= 0 ? items_[static_cast<size_t>(i)].text : "");
}

// The signal comes last, so handlers already see the new selection. Picking the current item again
// emits too.
void OptionButton::choose(int i) {
  if (i < 0 || i >= item_count()) return;
  select(i);
  if (UiScreen* s = screen()) s->close_popup();
  item_selected.emit(i);
}

void OptionButton::open_list() {
  UiScreen* s = screen();
  if (!s || items_.empty() || disabled()) return;
  const Theme& th = theme();
  auto* panel = s->overlay().add<PanelContainer>();
  panel->set_style(th.popup_panel);
  panel->set_theme(nullptr);
  auto* scroll = panel->add<ScrollContainer>();
  auto* list = scroll->add<VBoxContainer>();
  list->set_separation(0);
  // Rows at rest draw no box but take their margins from the hover style, so text does not shift
  // under the pointer.
  auto flat = std::make_shared<StyleBoxEmpty>();
  if (th.item_hover)
    flat->set_content_margins(th.item_hover->content_margin[0], th.item_hover->content_margin[1]);
  // The rows belong to the overlay, not to this button, so their callbacks hold a weak reference
  // and do nothing once it is gone.
  WeakRef<OptionButton> self(this);
  for (int i = 0; i < item_count(); ++i) {
    auto* b = list->add<Button>(items_[static_cast<size_t>(i)].text);
    b->set_h_align(HAlign::left);
    b->set_font_size(font_size());
    b->set_style(ButtonState::normal, flat);
    b->set_style(ButtonState::disabled, flat);
    b->set_style(ButtonState::hover, th.item_hover ? th.item_hover : flat);
    b->set_style(ButtonState::pressed, th.item_hover ? th.item_hover : flat);
    if (i == selected_) b->set_font_color(ButtonState::normal, th.link_color);
    b->pressed.connect([self, i] {
      if (self) self->choose(i);
    });
  }
  // Below the button when it fits, else above it; at least as wide as the button.
  Rect2 g = global_rect();
  Vec2 want = panel->combined_minimum_size();
  want.x = std::max(want.x, g.size.x);
  // Leaves space for the scrollbar beside the widest row: rows of 130 and a scrollbar of 10 need
  // 148.
  want.x = std::max(want.x, list->combined_minimum_size().x + th.scrollbar_width + 8);
  // Longer lists stop at max_list_height and scroll inside it.
  want.y =
      std::min(list->combined_minimum_size().y + th.popup_panel->minimum_size().y, max_list_height);
  Vec2 p{g.pos.x, g.bottom()};
  // Flips up only if the list fits there. On a screen 600 high, a button from 560 to 590 with a
  // list of 200 would end at 790, so the list starts at 360.
  if (p.y + want.y > s->size().y && g.top() - want.y >= 0) p.y = g.top() - want.y;
  // The inner max keeps the upper bound from falling below 0 when the list is wider than the
  // screen, as std::clamp requires; the list then starts at the left edge.
  p.x = std::clamp(p.x, 0.0f, std::max(0.0f, s->size().x - want.x));
  panel->set_position(p);
  panel->set_size(want);
  popup_ = panel;
  s->open_popup(panel, nullptr);
}

Vec2 OptionButton::get_minimum_size() const {
  Vec2 m = Button::get_minimum_size();
  // Widens the button by the arrow at 0.8 of the font size plus a gap of 6, so that the label
  // keeps its space.
  if (text::Font* f = theme().fonts.regular.get()) m.x += f->measure(ARROW, font_size() * 0.8f) + 6;
  return m;
}

void OptionButton::draw(DrawContext& ctx) {
  Button::draw(ctx);
  text::Font* f = theme().fonts.regular.get();
  if (!f) return;
  float fs = font_size() * 0.8f;
  // Uses the box of the state being drawn, so the arrow follows that state's right margin.
  const StyleBoxPtr& box = style(draw_state());
  float right = box ? box->content_margin[SIDE_RIGHT] : 4;
  text::LineMetrics m = f->metrics(fs);
  Vec2 p{size().x - right - f->measure(ARROW, fs),
         std::floor((size().y - m.ascent - m.descent) * 0.5f)};
  arrow_.draw(ctx, *f, ARROW, {.size = fs, .color = theme().font_color}, p);
}

}  // namespace zv::ui
