// lobby/social_rows.h: the pieces the social and duel dialogs repeat: a bordered row with a kart
// icon in a frame, its text column and its buttons, an icon, and the line counting rows left out.
#pragma once

#include <functional>
#include <string>

#include "core/palette.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"

namespace zv {

class Main;

// Online and offline greens and greys of the social rows.
inline constexpr Color SOCIAL_ONLINE{0.30f, 0.92f, 0.52f, 1.0f};
inline constexpr Color SOCIAL_OFFLINE{0.46f, 0.56f, 0.68f, 1.0f};
inline constexpr Color SOCIAL_ORANGE{0.95f, 0.48f, 0.06f, 1.0f};      // the tab shown
inline constexpr Color SOCIAL_DARK_BLUE{0.10f, 0.16f, 0.32f, 0.92f};  // the other tabs
inline constexpr Color MAIL_GOLD{1.0f, 0.80f, 0.22f, 1.0f};
inline constexpr Color MAIL_GREY_BLUE{0.28f, 0.38f, 0.50f, 1.0f};
inline constexpr Color COUPON_CYAN{0.36f, 0.90f, 1.0f, 1.0f};

struct SocialRow {
  ui::HBoxContainer* row = nullptr;       // icon frame, text column, then the buttons
  ui::VBoxContainer* text_col = nullptr;  // fills the row's free width
};
// A row panel with a `border` edge in `parent`; an icon framed in `frame` when it loads.
SocialRow add_social_row(Main& m, ui::Control& parent, Color border, const std::string& icon,
                         Color frame);
// A one-line label cut at the edge (outside text is never wrapped into the buttons).
ui::Label* add_row_text(ui::Control& parent, const std::string& text, Color color, float size);
// A kit button at the end of `row` calling `on_press`.
ui::Button* add_row_button(Main& m, ui::Control& row, const std::string& label, Color fill,
                           std::function<void()> on_press, float min_w = 64);
// An image of `size` px when it loads; null otherwise.
ui::TextureRect* add_icon(Main& m, ui::Control& parent, const std::string& path, float size);
// "+ … more" under a list cut at its cap; nothing when nothing was left out.
void add_rows_left_out(ui::Control& parent, size_t rest, bool en);
// The icon of a kart by catalog id: its iconPath, else `fallback` (the starter kart's icon in the
// lists, "" on the player card).
std::string kart_icon_path(Main& m, int64_t kart_id,
                           const std::string& fallback = "assets/icons/items/10020.png");

}  // namespace zv
