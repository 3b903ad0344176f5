// events/event_cards.h: the pieces the event cards repeat: a card panel, its click area, an item
// icon, a label, a kit button placed in a row, and a two-line button. Each stores what a later
// step or a test looks up under its widget key.
#pragma once

#include <functional>
#include <string>

#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "engine/util/color.h"

namespace zv {

class Main;

namespace event_colors {
inline constexpr Color READY_GREEN{0.30f, 0.95f, 0.45f, 1.0f};  // a ready card's border
inline constexpr Color READY_FILL{0.18f, 0.72f, 0.36f, 1.0f};   // a ready button
inline constexpr Color SLATE{0.30f, 0.35f, 0.43f, 1.0f};        // a button not ready
inline constexpr Color GOLD{1.0f, 0.80f, 0.22f, 1.0f};          // the top reward's border
inline constexpr Color BLUE_EDGE{0.35f, 0.60f, 1.0f, 1.0f};     // the other cards' border
inline constexpr Color DARK_BLUE{0.05f, 0.10f, 0.24f, 0.94f};   // a card's fill
inline constexpr Color WARM_BROWN{0.32f, 0.17f, 0.06f, 0.95f};  // the top reward's fill
inline constexpr Color LABEL_GOLD{1.0f, 0.84f, 0.30f, 1.0f};    // a lit day label, a tag
inline constexpr Color LABEL_BLUE{0.62f, 0.80f, 1.0f, 1.0f};    // a plain day label
inline constexpr Color PALE_GOLD{1.0f, 0.93f, 0.66f, 1.0f};     // a prize line
inline constexpr Color ORANGE{0.95f, 0.52f, 0.08f, 1.0f};       // a top-up or buy button
inline constexpr Color LINK_BLUE{0.10f, 0.56f, 0.95f, 0.96f};   // a link-like button
}  // namespace event_colors

// An item's packaged icon: "assets/icons/items/" + id + ".png".
std::string item_icon(int64_t item_id);
// A card: a panel of that fill and border holding a column; the column is returned.
ui::VBoxContainer* add_event_card(Main& m, ui::Control& parent, Color fill, Color border,
                                  const std::string& key, bool expand = true);
// Makes the whole card send `press` on a click or a tap, with a pointing hand; stored as
// key + "_area". The card's column must let the pointer pass (it is built so).
void add_card_click(Main& m, ui::Control& card, std::function<void()> press,
                    const std::string& key);
// An icon of `size` px, centred; the fallback picture when it does not load (none for ""), and
// nothing when neither loads.
void add_icon(Main& m, ui::Control& parent, const std::string& path, float size,
              const std::string& key = "", const std::string& fallback = "");
// An item's icon, or the gift box for an item with no picture of its own.
void add_item_icon(Main& m, ui::Control& parent, int64_t item_id, float size,
                   const std::string& key = "");
// A bold outlined label: centred and cut at its card's edge, or (centred false) left-aligned and
// whole, for a row's text that takes the free width.
ui::Label* add_label(Main& m, ui::Control& parent, const std::string& text, float size, Color color,
                     const std::string& key = "", bool centred = true);
// A kit button placed in parent, disabled unless `enabled`, running `press` when clicked.
ui::Button* add_button(Main& m, ui::Control& parent, const std::string& text, Color fill,
                       bool enabled, std::function<void()> press, const std::string& key,
                       float min_w = 80, float min_h = 32, int font_size = 13);
// A button of two centred lines (key + "_l1", key + "_l2"), filling its share of the row.
ui::Button* add_two_line_button(Main& m, ui::Control& parent, const std::string& line1,
                                const std::string& line2, Color fill, bool enabled,
                                std::function<void()> press, const std::string& key);

}  // namespace zv
