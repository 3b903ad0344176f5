// The garage: four tabs, the trial kart's card, and one cell per inventory item that the tab and
// the catalog show, each with the one button its state allows.
#include "store/garage.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "events/topup_events.h"
#include "store/store.h"
#include "store/store_modals.h"
#include "store/store_rules.h"

namespace zv {
namespace {

// `id` is the value kept in _active_garage_tab and the ending of the tab button's widget key; `en`
// and `vi` are the captions.
struct GarageTab {
  const char* id;
  const char* en;
  const char* vi;
};
// The position in this array is the tab index used for the captions, the chosen tab and the click
// callback, so reordering entries here reorders the row consistently.
constexpr GarageTab GARAGE_TABS[] = {{"all", "♦ All Items", "♦ Tất Cả"},
                                     {"kart", "► Supercars", "► Siêu Xe 3D"},
                                     {"pet", "► 3D Pets", "► Thú Cưng 3D"},
                                     {"outfit", "► Outfits & Gear", "► Thời Trang & Phụ Kiện"}};

constexpr Color TAB_BLUE{0.14f, 0.32f, 0.58f, 1.0f};
constexpr Color TAB_ORANGE{0.84f, 0.44f, 0.08f, 1.0f};
constexpr Color BTN_OPEN{0.95f, 0.56f, 0.04f, 1.0f};
constexpr Color BTN_UNEQUIP{0.58f, 0.12f, 0.14f, 1.0f};
constexpr Color BTN_EQUIPPED{0.36f, 0.38f, 0.42f, 1.0f};
constexpr Color BTN_EQUIP{0.18f, 0.72f, 0.36f, 1.0f};

}  // namespace

// Categories other than kart and pet are searched among the catalog's outfits by id. No match
// returns an empty object, which makes the grid leave the item out.
Json Garage::garage_record(const Json& item) const {
  const std::string category = jstr(item, "category");
  const int64_t id = jint(item, "itemId", 0);
  if (category == "kart") return m_.assets.find_kart(id);  // a miss shows the starter kart
  if (category == "pet") return m_.assets.find_pet(id);
  for (const Json& o : jarr(m_.assets.catalog, "outfits"))
    if (jint(o, "id", 0) == id) return o;
  return Json::object();
}

// Needs a live modal body, since the pointer is used untested; _open_garage_modal returns before
// this call when there is none.
void Garage::add_trial_card(const Json& warning, bool en) {
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  auto* card = body->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.28f, 0.14f, 0.04f, 1.0f}, {1.0f, 0.80f, 0.20f, 1.0f},
                                         14, 14, 8)});
  m_.set_widget("garage_trial_card", card);
  auto* row = card->add<ui::HBoxContainer>({.separation = 10});
  const std::string name = strip_unsupported_glyphs(jstr(warning, en ? "nameEn" : "nameVi"));
  const std::string hours = std::to_string(jint(warning, "remainHours", 0));
  std::string line;
  // An expired trial shows the expiry note in place of the remaining hours.
  if (jbool(warning, "expired", false))
    line = name + en_vi(en, " • EXPIRED", " • ĐÃ HẾT HẠN THỬ");
  else
    line =
        en ? name + " • " + hours + "h left" : name + " • Còn " + hours + "h • 500K nhận Vĩnh Viễn";
  m_.set_widget("garage_trial_lbl", row->add<ui::Label>({.text = line,
                                                         .size = 14,
                                                         .color = Color{1.0f, 0.94f, 0.62f, 1.0f},
                                                         .v_align = ui::VAlign::center,
                                                         .autowrap = true,
                                                         .h_flags = ui::SIZE_EXPAND_FILL}));
  auto open = m_.kit._make_btn(en_vi(en, "► 500K CHEST", "► MỞ VĨNH VIỄN"), BTN_OPEN, 130, 36, 13);
  // The handler is connected while the button is still held here; add_child then takes ownership
  // and hands back the pointer that gets registered.
  open->pressed.connect([this] { m_.topup_events._open_topup_events_modal("cumul"); });
  m_.set_widget("btn_garage_trial", row->add_child(std::move(open)));
}

void Garage::_open_garage_modal(const std::string& tab) {
  // Stored before drawing, so the choice lasts even when there is no body to draw into.
  if (!tab.empty()) _active_garage_tab = tab;
  m_.modal._clear_modal(m_.i18n.t("garage_title"), GARAGE_MODAL);
  // The keys name cells of the previous drawing. They are forgotten before new ones are set, so a
  // shorter list does not leave keys of cells that no longer exist.
  row_keys_.forget();
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  const Json& profile = m_.net.profile;

  std::vector<std::string> labels;
  // Stays -1 when the active tab matches no entry, and then no tab is marked as chosen.
  int chosen = -1;
  for (size_t i = 0; i < std::size(GARAGE_TABS); ++i) {
    labels.push_back(en ? GARAGE_TABS[i].en : GARAGE_TABS[i].vi);
    if (_active_garage_tab == GARAGE_TABS[i].id) chosen = static_cast<int>(i);
  }
  // Choosing a tab runs this whole method again, so the dialog is rebuilt from the profile as it
  // is at that moment.
  TabRow tabs =
      m_.kit.make_tab_row(labels, chosen, [this](int i) { _open_garage_modal(GARAGE_TABS[i].id); },
                          {.fill = TAB_BLUE,
                           .chosen_fill = TAB_ORANGE,
                           .min_width = 120,
                           .font_size = 13,
                           .fill_width = true,
                           .rechoose = true});
  for (size_t i = 0; i < std::size(GARAGE_TABS); ++i)
    m_.set_widget(std::string("btn_garage_tab_") + GARAGE_TABS[i].id, tabs.tabs[i].get());
  body->add_child(std::move(tabs.row));

  const Json& warning = jobj(jobj(profile, "events"), "trialKartWarning");
  if (!warning.empty()) add_trial_card(warning, en);

  // The cells are added to grid.grid further down, after grid.root has moved into the body. The
  // move hands over ownership; the grid node itself stays the same.
  CardGrid grid = m_.kit.make_card_grid(4, 10, false);
  m_.set_widget("garage_grid", grid.grid.get());
  body->add_child(std::move(grid.root));
  // The clock is read once for the whole grid.
  const int64_t now_ms = m_.clock.unix_time_msec();
  const Json& equipped = jobj(profile, "equipped");
  const Json& inventory = jarr(profile, "inventory");
  size_t cells = 0;
  // The limit counts inventory positions, not drawn cells: entries from index 300 on are not
  // looked at, even if the tab hid many of the earlier ones.
  for (size_t i = 0; i < inventory.size() && i < MAX_CELLS; ++i) {
    const Json& item = inventory[i];
    const std::string category = jstr(item, "category");
    if (!item.is_object() || !garage_tab_shows(_active_garage_tab, category)) continue;
    const Json record = garage_record(item);
    if (record.empty()) continue;
    const int64_t id = jint(item, "itemId", 0);
    // This is the value sent to the server as "category". Karts and pets use their category; other
    // items use the slot of their catalog record, or "top" when it names none.
    const std::string slot =
        category == "kart" || category == "pet" ? category : jstr(record, "slot", "top");
    const bool is_on = is_equipped_id(equipped, id);
    const bool expired = inventory_item_expired(item, now_ms);
    const std::string grade = jstr(record, "grade");
    const std::string name = strip_unsupported_glyphs(m_.i18n.item_name(record));

    // The action alone decides caption, colour and handler. is_toggle_slot matters because a worn
    // item is either one that can be taken off or one that can just be marked as equipped.
    const GarageAction action = garage_action(is_on, expired, is_toggle_slot(slot));
    std::string text;
    Color fill = BTN_EQUIP;
    // Stays empty for GarageAction::equipped, whose button is disabled below.
    std::function<void()> press;
    switch (action) {
      case GarageAction::open_events:
        text = en_vi(en, "OPEN", "MỞ");
        fill = BTN_OPEN;
        press = [this] { m_.topup_events._open_topup_events_modal("cumul"); };
        break;
      case GarageAction::unequip:
        text = en_vi(en, "♦ UNEQUIP", "♦ THÁO");
        fill = BTN_UNEQUIP;
        break;
      case GarageAction::equipped:
        text = en_vi(en, "♦ EQUIPPED", "♦ ĐANG DÙNG");
        fill = BTN_EQUIPPED;
        break;
      case GarageAction::equip: text = en_vi(en, "► EQUIP", "► DÙNG"); break;
    }
    // Equip and take-off are the same request; the server decides which.
    if (action == GarageAction::unequip || action == GarageAction::equip)
      press = [this, slot, id] {
        m_.net.send_op("C2S_GARAGE_EQUIP", {{"category", slot}, {"itemId", id}});
      };
    ItemCard card = m_.kit.make_item_card(
        {.icon = jstr(record, "iconPath"),
         .name = grade.empty() ? name : grade + "•" + name,
         .name_color = garage_name_color(grade),
         .action = text,
         .action_fill = fill,
         .on_action = press},
        {.fill = is_on ? Color{0.10f, 0.24f, 0.20f, 0.95f} : Color{0.05f, 0.10f, 0.22f, 0.92f},
         .border = garage_border(is_on, expired, grade),
         .radius = 12,
         .width = 0,
         .picture_height = 78,
         .plain_name = true,
         .action_min_height = 32,
         .action_font_size = 12});
    // Has to precede the add_child below, which moves card.card away.
    card.card->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    if (action == GarageAction::equipped) card.action->set_disabled(true);
    // Numbered by drawn cells, not by inventory index: if entries 0 and 2 are shown, their keys
    // are garage_cell_0 and garage_cell_1, without a gap.
    const std::string key = "garage_cell_" + std::to_string(cells);
    row_keys_.set(key + "_btn", card.action.get());
    row_keys_.set(key + "_name", card.name.get());
    row_keys_.set(key, grid.grid->add_child(std::move(card.card)));
    ++cells;
  }
}

}  // namespace zv
