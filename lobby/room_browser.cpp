// The room browser: the channel's rooms in the large modal, with three create presets, a
// refresh and a join button per room.
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/room_modals.h"
#include "lobby/room_rules.h"
#include "lobby/rooms.h"

namespace zv {

namespace {

// One create button: the mode and track id go into C2S_ROOM_CREATE exactly as written here, and
// one of the two labels is shown depending on the player's language.
struct CreatePreset {
  const char* mode;
  const char* track_id;
  const char* label_vi;
  const char* label_en;
};
// Position matters: the entries become btn_rb_create_0, _1 and _2 in this order, so inserting or
// moving one changes which button a key finds.
const CreatePreset CREATE_PRESETS[] = {
    {"speed", "RANDOM", "+ Phòng Tốc Độ", "+ Speed Room"},
    {"item", "MAP14", "+ Phòng Đạo Cụ", "+ Item Room"},
    {"cooper", "MAP11", "+ Phòng Hợp Lực", "+ Duo Room"},
};

}  // namespace

// Builds the dialog from top to bottom: action buttons, then the rows from the cached list, and
// last a request for a new list. Drawing from the cache first gives the player something to read
// before the server answers.
void Rooms::_open_room_browser_modal() {
  m_.modal._clear_modal(m_.i18n.t("room_browser_title"), ROOMS_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // Without a body nothing is built, and no list is requested either.
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  auto* actions = body->add<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
  int i = 0;
  for (const CreatePreset& p : CREATE_PRESETS) {
    const ModeLook& look = mode_badge(p.mode);
    auto btn =
        m_.kit._make_btn(en ? p.label_en : p.label_vi, look.color.darkened(0.55f), 120, 40, 13);
    // The mode icons are large pictures: drawn at the button's text height.
    ui::TextureRef icon = m_.kit.ui_texture(std::string(look.icon));
    if (icon.valid()) icon.width = icon.height = 26;
    btn->set_icon(icon);
    // The handler runs long after this loop, so it owns string copies of the mode and track. It
    // closes the dialog as it sends, without waiting for the server to accept the room.
    btn->pressed.connect([this, mode = std::string(p.mode), track = std::string(p.track_id)] {
      m_.modal.close();
      m_.net.send_op("C2S_ROOM_CREATE", {{"mode", mode}, {"trackId", track}});
    });
    m_.set_widget("btn_rb_create_" + std::to_string(i++), actions->add_child(std::move(btn)));
  }
  auto refresh = m_.kit._make_btn(m_.i18n.t("refresh"), palette::BUTTON, 96, 40, 13);
  // Only asks for the list; the click itself redraws nothing.
  refresh->pressed.connect([this] { m_.net.send_op("C2S_ROOM_LIST", Json::object()); });
  m_.set_widget("btn_rb_refresh", actions->add_child(std::move(refresh)));

  // The rows get a container of their own, so that refilling them, which frees all its children,
  // leaves the action buttons above in place.
  auto* rows = body->add<ui::VBoxContainer>(
      ui::BoxOptions{.separation = 6, .h_flags = ui::SIZE_EXPAND_FILL});
  m_.set_widget("room_browser_vbox", rows);
  _populate_room_browser_rows(*rows);
  m_.net.send_op("C2S_ROOM_LIST", Json::object());
}

// Rebuilds the whole list from rooms_cache_ on each call instead of patching single rows, so it
// can be called again on the same container.
void Rooms::_populate_room_browser_rows(ui::VBoxContainer& list) {
  list.queue_free_children();
  // The old rows are on their way out and the new ones reuse the same key names. Forgetting the
  // keys first keeps a shorter list from leaving entries for rows that are gone.
  browser_keys_.forget();
  const bool en = m_.text_helpers._is_en();
  const Json& rooms = rooms_cache_;
  // Also covers a cache that does not hold an array at all.
  if (!rooms.is_array() || rooms.empty()) {
    add_modal_line(list,
                   en_vi(en, "No active rooms yet — click [+ NEW ROOM] above to host instantly!",
                         "Chưa có phòng chờ nào — bấm [+ TẠO PHÒNG] phía trên để mở phòng ngay!"),
                   14);
    return;
  }
  int index = 0;
  size_t rest = 0;  // rooms past the cap, counted but not drawn
  for (const Json& r : rooms) {
    // A malformed entry is skipped before the cap is tested, so it neither uses up a row number
    // nor counts towards the rest.
    if (!r.is_object()) continue;
    // index counts drawn rows, not array positions. With three valid rooms beyond the cap, rest
    // ends at 3 and the last line reads "+3 more rooms".
    if (index == MAX_BROWSER_ROWS) {
      ++rest;
      continue;
    }
    const int64_t id = jint(r, "id");
    const std::string mode = jstr(r, "mode", "speed");
    const ModeLook& badge = mode_badge(mode);
    // English players always see the house name: the server's names are Vietnamese.
    const std::string name =
        en ? "Race Room #" + std::to_string(id) : strip_unsupported_glyphs(jstr(r, "name"));
    auto* card = list.add<ui::PanelContainer>(
        ui::PanelOptions{.style = m_.kit._make_panel_style(palette::CARD, badge.color, 12, 12, 8),
                         .h_flags = ui::SIZE_EXPAND_FILL});
    auto* row = card->add<ui::HBoxContainer>(
        ui::BoxOptions{.separation = 10, .alignment = ui::BoxAlign::center});
    row->add<ui::TextureRect>(
        ui::TextureRectOptions{.texture = m_.kit.ui_texture(std::string(badge.icon)),
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .min_size = {40, 40},
                               .v_flags = ui::SIZE_SHRINK_CENTER});
    // Room 12 in English starts "#12", then the mode tag, then "Race Room #12". An empty name adds
    // nothing, not even a space.
    std::string first = "#" + std::to_string(id) + " " + _mode_tag_str(mode);
    if (!name.empty()) first += " " + name;
    // A room without a player count shows as 1/6; the 6 is fixed text, not read from the room.
    const std::string second = "• " + strip_unsupported_glyphs(_track_display_name(r)) + " (" +
                               std::to_string(jint(r, "playerCount", 1)) + "/6)";
    browser_keys_.set("rb_row_lbl_" + std::to_string(index),
                      row->add<ui::Label>(ui::LabelOptions{.text = first + "\n" + second,
                                                           .size = 14,
                                                           .autowrap = true,
                                                           .h_flags = ui::SIZE_EXPAND_FILL,
                                                           .v_flags = ui::SIZE_SHRINK_CENTER}));
    auto join = m_.kit._make_btn(m_.i18n.t("join_room"), palette::ACTION, 96, 38, 13);
    join->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    // The browser stays open: the room state that answers the join closes it.
    join->pressed.connect([this, id] { m_.net.send_op("C2S_ROOM_JOIN", {{"roomId", id}}); });
    // The index moves on only here, after the label has used it, so a row's label and join button
    // share one number. That number is the row's position, not the room id.
    browser_keys_.set("btn_rb_join_" + std::to_string(index++), row->add_child(std::move(join)));
  }
  if (rest == 0) return;
  const std::string n = std::to_string(rest);
  browser_keys_.set("rb_rest_lbl",
                    add_modal_line(list, "+" + n + en_vi(en, " more rooms", " phòng khác"), 13));
}

}  // namespace zv
