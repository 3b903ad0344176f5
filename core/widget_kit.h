// The widget kit every screen is made of: the UI layer and its build order, the standard button
// and its press feel, the pill button, the currency counter, the red dot, the toast, the two
// number formats and the two style makers; and the rows and cards the dialogs repeat: the
// icon-and-value chip, a tab row, an item card and a scrollable grid of cards.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/palette.h"
#include "core/widget_rules.h"
#include "engine/ui/containers.h"
#include "engine/ui/screen.h"
#include "engine/ui/widgets.h"
#include "engine/util/signal.h"

namespace zv {

class Main;

// What _make_currency_pill returns; the caller places `pill`.
struct CurrencyPill {
  std::unique_ptr<ui::PanelContainer> pill;
  ui::WeakRef<ui::Label> lbl;    // "0" until the caller writes a number
  ui::WeakRef<ui::Button> plus;  // empty when not asked for or payments are off
};

// How an icon-and-value chip looks; the defaults are the currency pill's.
struct ValueChipLook {
  Color fill{0.05f, 0.11f, 0.24f, 0.92f};
  Color border = WHITE;
  Color value_color = WHITE;
  int radius = 999, margin_h = 10, margin_v = 4;  // of the panel style
  float min_height = 0;
  float separation = 6;  // between the icon and the value
  float icon_size = 24;
  float font_size = 13;
  float value_min_width = 0;
  ui::Outline outline{};
};
// A chip: a panel holding a centred row of an icon (when it loads) and a value label.
struct ValueChip {
  std::unique_ptr<ui::PanelContainer> chip;  // to be placed by the caller
  ui::WeakRef<ui::HBoxContainer> row;        // the icon and value; callers may append to it
  ui::WeakRef<ui::Label> value;              // "0" until the caller writes one
};

// A row of tabs, one chosen at a time.
struct TabLook {
  Color fill = palette::BUTTON;         // tabs not chosen
  Color chosen_fill = palette::ACTION;  // the chosen tab: a kit button of this fill
  float min_width = 96, min_height = 34;
  int font_size = 13;
  float separation = 6;
  bool fill_width = false;  // the tabs share the row's width equally
  // A click on the chosen tab calls on_select again: for a dialog rebuilt on each click.
  bool rechoose = false;
};
struct TabRow {
  std::unique_ptr<ui::HBoxContainer> row;  // to be placed by the caller
  std::vector<ui::WeakRef<ui::Button>> tabs;
  std::shared_ptr<int> chosen;  // index of the chosen tab, shared with the tabs' handlers
  // Shows tab i as chosen without calling on_select; out of range is ignored.
  void choose(int i) const;
};

// What an item card shows; empty texts leave their line out.
struct ItemCardInfo {
  std::string tag{};  // the top line's left part, e.g. an id; cut at the edge
  Color tag_color = WHITE;
  std::string badge{};  // the top line's right part, e.g. a difficulty
  Color badge_color = WHITE;
  std::string icon{};  // asset path of the picture
  std::string name{};
  Color name_color = WHITE;
  std::string grade{};  // e.g. "S"
  Color grade_color = WHITE;
  std::string price{};       // already formatted
  std::string price_icon{};  // asset path of the currency's icon
  std::string action{};      // the button's text
  Color action_fill = palette::ACTION;
  std::function<void()> on_action{};  // a click on the button
};
// How an item card looks; the defaults are the store's card.
struct ItemCardLook {
  Color fill{0.06f, 0.12f, 0.26f, 0.92f};
  Color border = palette::FRAME;
  int radius = 14, margin_h = 10, margin_v = 8;  // of the panel style
  float width = 150;                             // the card's least width
  float separation = 6;                          // between its lines
  float picture_height = 84;
  bool picture_fills = false;  // covers its box, cropped to it; else fits inside it
  // The name left-aligned, plain and cut at the edge; else centred, outlined, with an ellipsis.
  bool plain_name = false;
  float action_min_width = 0, action_min_height = 32;
  int action_font_size = 13;
};
struct ItemCard {
  std::unique_ptr<ui::PanelContainer> card;  // to be placed by the caller
  ui::WeakRef<ui::Label> tag, badge;         // empty without a top line
  ui::WeakRef<ui::TextureRect> icon;         // empty when the picture does not load
  ui::WeakRef<ui::Label> name, grade, price;
  ui::WeakRef<ui::Button> action;
};

// A grid of cards, in a vertical scroll area of its own or bare.
struct CardGrid {
  std::unique_ptr<ui::Control> root;        // to be placed by the caller: the area, or the grid
  ui::WeakRef<ui::ScrollContainer> scroll;  // empty for a bare grid
  ui::WeakRef<ui::GridContainer> grid;      // add the cards here
};

class WidgetKit {
 public:
  explicit WidgetKit(Main& m) : m_(m) {}
  // Building
  // The UI layer, the full-screen root and every screen in order (login, bars, lobby and room,
  // race HUD, modal), then the toast and the FPS line; once, at start-up.
  void _setup_ui();
  // Buttons (returned unplaced)
  // Hover, press and release tweens on the target (the button when null), the haptic on press
  // ("" for none) and the click sound; any button.
  void _wire_btn_feedback(ui::Button& btn, ui::Control* visual_target = nullptr,
                          std::string haptic = "light", bool click_sound = true);
  std::unique_ptr<ui::Button> _make_btn(const std::string& label, Color fill = palette::BUTTON,
                                        float min_w = 96, float min_h = 38, int font_size = 14);
  // A rounded pill button with text and an optional icon; a click runs on_click.
  std::unique_ptr<ui::Button> _make_round_icon_badge(const std::string& text,
                                                     const std::string& icon_path, float min_w,
                                                     Color fill, Color border,
                                                     std::function<void()> on_click);
  // A currency counter: icon, value label and, when asked and payments are on, a "+" button.
  CurrencyPill _make_currency_pill(const std::string& icon_path, Color border, Color value_col,
                                   bool with_plus = false);
  // A hidden 12 × 12 notification dot; the caller places and shows it.
  std::unique_ptr<ui::Panel> _make_red_dot();
  // Rows and cards (returned unplaced)
  // An icon (skipped when it does not load) and a "0" value in a panel-style chip.
  ValueChip make_value_chip(const std::string& icon_path, const ValueChipLook& look);
  // Kit buttons for the labels with `chosen` shown pressed; a click on another tab chooses it and
  // calls on_select(index); a click on the chosen one does nothing unless the look rechooses.
  TabRow make_tab_row(const std::vector<std::string>& labels, int chosen,
                      std::function<void(int)> on_select, const TabLook& look = {});
  // A card: top line (tag and badge), picture, name, grade, price chip and action button, top
  // down.
  ItemCard make_item_card(const ItemCardInfo& info, const ItemCardLook& look = {});
  // A grid of `columns` columns that fills its width; in a scroll area that fills its place and
  // scrolls vertically (by touch too), or bare (own_scroll false) for a body that scrolls already,
  // as the modal window's does.
  CardGrid make_card_grid(int columns, float separation = 10, bool own_scroll = true);
  // Messages and numbers
  // A filtered one-line message near the top: fully visible 3.4 s, then fading 0.7 s; a new
  // toast replaces the old at once. Emits toast_shown (the auction dialog mirrors it).
  void _show_toast(const std::string& message);
  // Where a toast shown now goes: under the finish cards or the news strip while they show,
  // else the top band (lower while the race HUD's auto-drive pill shows).
  ToastBand toast_band_now() const;
  static std::string _fmt_num(int64_t n);
  static std::string _fmt_compact(int64_t n);
  // Styles
  std::shared_ptr<ui::StyleBoxFlat> _make_panel_style(Color bg, Color border, int radius = 16,
                                                      int margin_h = 14, int margin_v = 9);
  // The image as a nine-slice face, or the orange panel when it does not load.
  ui::StyleBoxPtr _make_tex_btn_style(const std::string& path, Color tint = {1, 1, 1, 1},
                                      int margin_h = 18, int margin_v = 8);
  // A loaded packaged image as a UI texture; invalid when it does not load.
  ui::TextureRef ui_texture(const std::string& path);

  std::unique_ptr<ui::UiScreen> canvas;  // the UI layer over the 3D view; none until built
  ui::WeakRef<ui::Control> root_ctrl;    // full-screen root of all 2D UI; lets the pointer pass
  ui::WeakRef<ui::Label> toast_lbl;
  ui::TweenPtr _toast_tween;               // the running fade, or null
  ui::WeakRef<ui::Label> _lbl_fps_hud;     // FPS and ping line
  Signal<const std::string&> toast_shown;  // each toast's text, after filtering

 private:
  Main& m_;
  std::unique_ptr<ui::WindowClipboard> clipboard_;  // the system clipboard for text fields
};

}  // namespace zv
