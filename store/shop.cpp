// The item mall: the tab row, the kart grade filter, the tile grid beside the inspector, and the
// shop's row of the op table.
#include "store/shop.h"

#include <algorithm>

#include "core/asset_mgr.h"
#include "core/format.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/utf8.h"
#include "events/topup_events.h"
#include "store/lottery.h"
#include "store/store.h"
#include "store/store_modals.h"
#include "store/store_rules.h"
#include "store/topup.h"
#include "store/vip.h"

namespace zv {
namespace {

// One tab of the row. The id does three jobs: it is the value kept in _active_shop_tab, the suffix
// of the btn_shop_tab_ widget key and, for the item tabs, the itemType sent with a purchase.
// Changing one therefore changes what the server receives.
struct ShopTabDef {
  const char* id;
  const char* en;
  const char* vi;
  const char* icon;
};
constexpr ShopTabDef SHOP_TABS[] = {
    {"karts", "Karts", "Xe", "assets/ui/pro_icons/ic_dock_garage.png"},
    {"pets", "Pets", "Pet", "assets/ui/pro_icons/ic_gift_rookie.png"},
    {"outfits", "Gear", "Đồ", "assets/ui/pro_icons/ic_dock_shop.png"},
    {"refitItems", "Tune", "Độ", "assets/ui/pro_icons/ic_dock_refit.png"},
    {"lottery", "Crate", "Rương", "assets/ui/pro_icons/chest_3_gold.png"},
    {"vip", "VIP", "VIP", "assets/ui/pro_icons/ic_vip_crown.png"}};

// One kart grade filter. The id is stored in _shop_kart_grade_filter and handed to shop_list;
// chosen is the fill of the button while its filter is on.
struct GradeFilterDef {
  const char* id;
  const char* en;
  const char* vi;
  Color chosen;
};
constexpr GradeFilterDef GRADE_FILTERS[] = {
    {"ALL", "All", "Tất Cả", {0.16f, 0.36f, 0.64f, 1.0f}},
    {"T", "Class T", "Hạng T (Xu)", {0.82f, 0.24f, 0.42f, 1.0f}},
    {"S", "Class S", "Hạng S (Xu)", {0.84f, 0.48f, 0.08f, 1.0f}},
    {"A", "Class A", "Hạng A", {0.48f, 0.24f, 0.80f, 1.0f}},
    {"BC", "Class B/C", "Hạng B/C (Vàng)", {0.14f, 0.56f, 0.42f, 1.0f}}};

constexpr const char* GOLD_ICON = "assets/ui/pro_icons/ic_gold.png";
constexpr const char* GEM_ICON = "assets/ui/pro_icons/ic_gem.png";
constexpr Color TAB_BLUE{0.12f, 0.28f, 0.52f, 1.0f};
constexpr Color TAB_ORANGE{0.84f, 0.44f, 0.08f, 1.0f};
constexpr Color FILTER_IDLE{0.09f, 0.17f, 0.32f, 1.0f};
constexpr Color GOLD_HOVER{1.0f, 0.88f, 0.30f, 1.0f};
constexpr size_t DESC_CHARS = 96;

// Tells the tabs drawn as a tile grid from the ones that draw their own body. A new item tab must
// be added here as well as to SHOP_TABS, or it opens with the tab row alone.
bool is_item_tab(const std::string& tab) {
  return tab == "karts" || tab == "pets" || tab == "outfits" || tab == "refitItems";
}

}  // namespace

Shop::Shop(Main& m) : m_(m) { _register_ops(); }

void Shop::_register_ops() {
  // The handler captures this object by pointer, so the shop has to stay alive and in place for as
  // long as the op table can call it.
  m_.ops.add("S2C_SHOP_RESULT", "shop", [this](const Json& d) { _handle_shop_result(d); });
}

Color Shop::_grade_color(const std::string& grade) { return shop_grade_color(grade); }

std::unique_ptr<ui::HBoxContainer> Shop::_make_stat_bar_row(const std::string& label, int64_t value,
                                                            Color color) {
  // The number printed beside the bar is the clamped one, so bar and text agree: a value of 3
  // shows as 10 and 140 shows as 100.
  const int64_t held = std::clamp<int64_t>(value, 10, 100);
  auto row = std::make_unique<ui::HBoxContainer>(ui::BoxOptions{.separation = 8});
  row->add<ui::Label>({.text = label, .size = 13, .min_size = {64, 0}});
  auto* bar = row->add<ui::ProgressBar>();
  bar->set_range(0, 100);
  bar->set_value(static_cast<double>(held));
  bar->fill_style = m_.kit._make_panel_style(color, color, 6, 0, 0);
  bar->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  bar->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  bar->set_custom_minimum_size({0, 12});
  row->add<ui::Label>(
      {.text = std::to_string(held), .size = 13, .color = color, .min_size = {30, 0}});
  return row;
}

// Rebuilds the whole dialog from the catalogue, the profile and the two remembered choices, tab
// and grade filter. Tab clicks, filter clicks and purchase results all come back through here
// instead of patching widgets. As a consequence the inspector returns to the first listed item
// after each redraw.
void Shop::_open_shop_modal(const std::string& tab) {
  if (!tab.empty()) _active_shop_tab = tab;
  m_.modal._clear_modal(m_.i18n.t("shop_title"), SHOP_MODAL);
  // Tile keys carry the tile's position in the list. Without dropping the old ones, a list of 5
  // drawn after one of 12 would leave the keys of tiles 5 to 11 from the earlier drawing.
  row_keys_.forget();
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  // Cleared ahead of the early returns below, so on the VIP and lottery tabs, or without a body,
  // show_in_inspector finds no column and does nothing.
  inspector_ = nullptr;
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  const std::string& current = _active_shop_tab;

  std::vector<std::string> labels;
  // Stays -1 when the remembered tab matches no entry; no tab is then marked as chosen, and the
  // is_item_tab check further down ends the drawing after the tab row.
  int chosen = -1;
  for (size_t i = 0; i < std::size(SHOP_TABS); ++i) {
    labels.push_back(en ? SHOP_TABS[i].en : SHOP_TABS[i].vi);
    if (current == SHOP_TABS[i].id) chosen = static_cast<int>(i);
  }
  TabRow tabs =
      m_.kit.make_tab_row(labels, chosen, [this](int i) { _open_shop_modal(SHOP_TABS[i].id); },
                          {.fill = TAB_BLUE,
                           .chosen_fill = TAB_ORANGE,
                           .min_width = 80,
                           .font_size = 13,
                           .fill_width = true,
                           .rechoose = true});
  for (size_t i = 0; i < std::size(SHOP_TABS); ++i) {
    ui::Button* b = tabs.tabs[i].get();
    ui::TextureRef icon = m_.kit.ui_texture(SHOP_TABS[i].icon);
    // The icon takes the text's height, not its own size.
    if (icon.valid()) {
      b->set_icon(icon);
      b->set_expand_icon(true);
    }
    m_.set_widget(std::string("btn_shop_tab_") + SHOP_TABS[i].id, b);
  }
  body->add_child(std::move(tabs.row));

  // These two views append to the same modal body, so they must run after the tab row has been
  // added to it or their cards would sit above the tabs.
  if (current == "vip") return m_.vip._render_vip_cards_into_modal();
  if (current == "lottery") return m_.lottery._render_lottery_into_modal();
  if (!is_item_tab(current)) return;

  if (current == "karts") {
    std::vector<std::string> names;
    // Starts at the "ALL" entry, which keeps the index valid for the GRADE_FILTERS[on] lookup
    // below even if the stored filter matches none of the ids.
    int on = 0;
    for (size_t i = 0; i < std::size(GRADE_FILTERS); ++i) {
      names.push_back(en ? GRADE_FILTERS[i].en : GRADE_FILTERS[i].vi);
      if (_shop_kart_grade_filter == GRADE_FILTERS[i].id) on = static_cast<int>(i);
    }
    TabRow filters = m_.kit.make_tab_row(names, on,
                                         [this](int i) {
                                           // The choice is stored before the redraw because
                                           // _open_shop_modal reads it from the field. It survives
                                           // a visit to another tab, so coming back to the karts
                                           // shows the same grade.
                                           _shop_kart_grade_filter = GRADE_FILTERS[i].id;
                                           _open_shop_modal("karts");
                                         },
                                         {.fill = FILTER_IDLE,
                                          .chosen_fill = GRADE_FILTERS[on].chosen,
                                          .min_width = 70,
                                          .min_height = 30,
                                          .font_size = 12,
                                          .fill_width = true,
                                          .rechoose = true});
    for (size_t i = 0; i < std::size(GRADE_FILTERS); ++i)
      m_.set_widget(std::string("btn_shop_filter_") + GRADE_FILTERS[i].id, filters.tabs[i].get());
    body->add_child(std::move(filters.row));
  }

  // The tiles scroll beside the inspector, both as tall as the window leaves below the rows.
  const ui::Control* root = m_.kit.root_ctrl.get();
  const float screen_h = root ? root->size().y : 720.0f;
  // The karts tab gives up 40 more units for its filter row. On a 720 high screen the area is
  // 561.6 - 200 = 361.6 there and 401.6 on the other item tabs; on low screens it stops shrinking
  // at 200.
  const float area_h = std::max(200.0f, screen_h * 0.78f - (current == "karts" ? 200.0f : 160.0f));
  auto* split = body->add<ui::HBoxContainer>({.separation = 10, .min_size = {0, area_h}});
  auto* scroll = split->add<ui::ScrollContainer>();
  scroll->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  scroll->set_v_size_flags(ui::SIZE_EXPAND_FILL);
  scroll->set_stretch_ratio(1.45f);
  scroll->set_horizontal_mode(ui::ScrollMode::disabled);
  m_._register_touch_scroll(scroll);
  m_.set_widget("shop_scroll", scroll);
  auto* grid = scroll->add<ui::GridContainer>(
      {.columns = 4, .h_separation = 8, .v_separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
  m_.set_widget("shop_grid", grid);
  auto* panel = split->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.04f, 0.09f, 0.20f, 0.94f}, palette::FRAME, 14, 12, 10),
       .h_flags = ui::SIZE_EXPAND_FILL});
  auto* column = panel->add<ui::VBoxContainer>({.separation = 8});
  m_.set_widget("shop_inspector", column);
  // Has to be set before show_in_inspector is called below, since that method draws into this
  // column and returns at once when it is empty.
  inspector_ = column;

  const std::vector<Json> items = shop_list(m_.assets.catalog, current, _shop_kart_grade_filter);
  for (size_t i = 0; i < items.size(); ++i) add_tile(*grid, items[i], i);
  // An empty list, for instance a grade without karts, leaves the inspector column blank.
  if (!items.empty()) show_in_inspector(items.front());
}

// Builds one tile of the grid: corner tag, icon and price line inside a button. Ownership and
// stock are read from the profile at this moment, so a tile shows a change only after the dialog
// is drawn again. The index only names the widget keys; the item itself is identified by its id.
void Shop::add_tile(ui::GridContainer& grid, const Json& item, size_t index) {
  const bool en = m_.text_helpers._is_en();
  const Json& profile = m_.net.profile;
  const std::string& tab = _active_shop_tab;
  const int64_t id = jint(item, "id", 0);
  const std::string grade = jstr(item, "grade");
  const bool owned = shop_owned(profile, tab, id);
  const bool exclusive = shop_exclusive(item, tab);
  const std::optional<StockInfo> stock = shop_stock(profile, id);
  const Color border = shop_tile_border(owned, grade);

  // A plain button: no kit feedback or click sound, its hover and press lit in gold.
  const Color fill{0.05f, 0.10f, 0.22f, 0.92f};
  auto lit = m_.kit._make_panel_style(fill.lightened(0.12f), GOLD_HOVER, 12, 6, 6);
  auto tile = std::make_unique<ui::Button>(
      ui::ButtonOptions{.styles = {.normal = m_.kit._make_panel_style(fill, border, 12, 6, 6),
                                   .hover = lit,
                                   .pressed = lit},
                        .min_size = {0, 118},
                        .h_flags = ui::SIZE_EXPAND_FILL});
  // The column and its children ignore the mouse so that hover and press reach the button beneath
  // them; a child that caught the pointer would leave dead areas on the tile.
  auto* col =
      tile->add<ui::VBoxContainer>({.separation = 2, .mouse_filter = ui::MouseFilter::ignore});
  col->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  col->set_offsets(6, 6, -6, -6);
  const TextLook tag = shop_corner_tag(owned, exclusive, stock, grade, border);
  row_keys_.set("shop_tile_" + std::to_string(index) + "_tag",
                col->add<ui::Label>({.text = tag.text,
                                     .size = 11,
                                     .color = tag.color,
                                     .bold = true,
                                     .mouse_filter = ui::MouseFilter::ignore}));
  ui::TextureRef icon = m_.kit.ui_texture(jstr(item, "iconPath"));
  col->add<ui::TextureRect>({.texture = icon,
                             .stretch = ui::StretchMode::keep_aspect_centered,
                             .expand = true,
                             .min_size = {0, 62},
                             .v_flags = ui::SIZE_EXPAND_FILL,
                             .mouse_filter = ui::MouseFilter::ignore});
  const TextLook price = shop_price_line(owned, exclusive, jint(item, "priceGold", 0),
                                         jint(item, "priceCoupons", 0), en);
  row_keys_.set("shop_tile_" + std::to_string(index) + "_price",
                col->add<ui::Label>({.text = price.text,
                                     .size = 12,
                                     .color = price.color,
                                     .h_align = ui::HAlign::center,
                                     .clip_text = true,
                                     .mouse_filter = ui::MouseFilter::ignore}));
  // The grid takes ownership here and tile is empty afterwards, so the signals and the key below
  // must use the returned pointer.
  ui::Button* b = grid.add_child(std::move(tile));
  // The item is captured by value because the list it comes from is local to _open_shop_modal and
  // is gone by the time the pointer reaches a tile. The press does the same as the hover, so the
  // inspector can also be reached by a plain tap.
  b->mouse_entered.connect([this, item] { show_in_inspector(item); });
  b->pressed.connect([this, item] { show_in_inspector(item); });
  row_keys_.set("shop_tile_" + std::to_string(index), b);
}

// Replaces the column's content with the head, the body and one set of actions. The actions are
// decided in a fixed order, first match wins: owned, exclusive, sold out, then the buy buttons. An
// owned item whose stock has run out therefore still offers equip, and an exclusive one never
// shows a price button.
void Shop::show_in_inspector(const Json& item) {
  ui::VBoxContainer* col = inspector_.get();
  if (!col) return;
  col->queue_free_children();
  const bool en = m_.text_helpers._is_en();
  const Json& profile = m_.net.profile;
  const std::string& tab = _active_shop_tab;
  const int64_t id = jint(item, "id", 0);
  const std::string grade = jstr(item, "grade");
  const Color gcol = _grade_color(grade);
  const bool owned = shop_owned(profile, tab, id);
  const bool exclusive = shop_exclusive(item, tab);
  const std::optional<StockInfo> stock = shop_stock(profile, id);

  // Head: the framed icon, the name in the grade's colour and the badge line.
  auto* head = col->add<ui::HBoxContainer>({.separation = 10});
  auto* frame = head->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style({0.02f, 0.05f, 0.12f, 0.9f}, gcol, 12, 4, 4),
       .min_size = {76, 76}});
  frame->add<ui::TextureRect>({.texture = m_.kit.ui_texture(jstr(item, "iconPath")),
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true});
  auto* names = head->add<ui::VBoxContainer>({.separation = 4, .h_flags = ui::SIZE_EXPAND_FILL});
  m_.set_widget("shop_insp_name",
                names->add<ui::Label>({.text = strip_unsupported_glyphs(m_.i18n.item_name(item)),
                                       .size = 16,
                                       .color = gcol,
                                       .bold = true,
                                       .autowrap = true}));
  // The parts are appended in order, so an owned class S item with 3 of 50 left reads "♦ Class S •
  // LIMITED 3/50 • ♦ OWNED" in English. The VIP mark is left out once the item is owned.
  std::string badge =
      grade.empty() ? en_vi(en, "♦ Item", "♦ Vật Phẩm") : en_vi(en, "♦ Class ", "♦ Hạng ") + grade;
  if (stock) {
    const std::string left = std::to_string(stock->remaining) + "/" + std::to_string(stock->max);
    badge += en ? " • LIMITED " + left : " • GIỚI HẠN " + left + " TOÀN SV";
  }
  if (owned)
    badge += en_vi(en, " • ♦ OWNED", " • ♦ ĐÃ CÓ");
  else if (exclusive)
    badge += " • VIP";
  // Ownership outranks limited stock: the line is green for an owned item even while its text
  // still carries the LIMITED part.
  const Color badge_col = owned   ? Color{0.45f, 0.96f, 0.65f, 1.0f}
                          : stock ? Color{1.0f, 0.42f, 0.36f, 1.0f}
                                  : Color{1.0f, 0.86f, 0.36f, 1.0f};
  m_.set_widget(
      "shop_insp_badge",
      names->add<ui::Label>({.text = badge, .size = 12, .color = badge_col, .autowrap = true}));

  // Body: the kart's four bars, else the description's first 96 characters.
  if (tab == "karts") {
    // The values are matched to BARS by position, so the order of that table must follow the order
    // in which kart_bar_values returns them: reordering one alone would put numbers under the
    // wrong labels.
    const auto v = kart_bar_values(grade, id);
    const struct {
      const char* en;
      const char* vi;
      Color color;
    } BARS[] = {{"Speed", "Tốc", {0.24f, 0.86f, 1.0f, 1.0f}},
                {"N2O", "N2O", {1.0f, 0.56f, 0.16f, 1.0f}},
                {"Drift", "Drift", {0.76f, 0.42f, 1.0f, 1.0f}},
                {"Accel", "Đề pa", {0.32f, 0.92f, 0.52f, 1.0f}}};
    for (size_t i = 0; i < 4; ++i)
      m_.set_widget(
          "shop_insp_bar_" + std::to_string(i),
          col->add_child(_make_stat_bar_row(en ? BARS[i].en : BARS[i].vi, v[i], BARS[i].color)));
  } else {
    const std::string desc =
        utf8_truncate(strip_unsupported_glyphs(m_.i18n.item_desc(item)), DESC_CHARS);
    m_.set_widget("shop_insp_desc", col->add<ui::Label>({.text = desc,
                                                         .size = 13,
                                                         .color = Color{0.82f, 0.88f, 0.98f, 1.0f},
                                                         .autowrap = true}));
  }

  auto* row = col->add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
  m_.set_widget("shop_insp_actions", row);
  if (owned) {
    // The equip op wants a category, not the tab's id: "kart" and "pet" are fixed, while gear and
    // tuning items send their own slot, or "top" when the record has none.
    const std::string category = tab == "karts"  ? "kart"
                                 : tab == "pets" ? "pet"
                                                 : jstr(item, "slot", "top");
    const bool on = is_equipped_id(jobj(profile, "equipped"), id);
    auto equip = m_.kit._make_btn(
        on ? en_vi(en, "♦ EQUIPPED", "♦ ĐANG DÙNG") : en_vi(en, "► EQUIP", "► TRANG BỊ"),
        on ? Color{0.36f, 0.38f, 0.42f, 1.0f} : palette::ACCEPT, 120, 38);
    equip->set_disabled(on);
    // Sends the request and changes nothing locally; the button keeps its look until the inspector
    // is drawn again from an updated profile.
    equip->pressed.connect([this, category, id] {
      m_.net.send_op("C2S_GARAGE_EQUIP", {{"category", category}, {"itemId", id}});
    });
    m_.set_widget("btn_shop_equip", row->add_child(std::move(equip)));
    if (tab == "pets") {
      // One call supplies both the button's label and whether it can be pressed, so the two cannot
      // disagree about the pet's next level.
      const PetStep step = pet_level_step(profile, id);
      auto up = m_.kit._make_btn(step.label, {0.52f, 0.30f, 0.86f, 1.0f}, 120, 38, 13);
      up->set_disabled(!step.open);
      up->pressed.connect([this, id] { m_.net.send_op("C2S_PET_UPGRADE", {{"petId", id}}); });
      m_.set_widget("btn_shop_pet_up", row->add_child(std::move(up)));
    }
    return;
  }
  if (exclusive) {
    auto rare =
        m_.kit._make_btn(en_vi(en, "RARE • AUCTION / VIP / ORB", "KHAN HIẾM • ĐẤU GIÁ / VIP / NẠP"),
                         {0.95f, 0.52f, 0.08f, 1.0f}, 200, 38, 13);
    // An exclusive item has no purchase of its own here; the button leads to the top-up events
    // dialog on its "first" tab instead.
    rare->pressed.connect([this] { m_.topup_events._open_topup_events_modal("first"); });
    m_.set_widget("btn_shop_rare", row->add_child(std::move(rare)));
    return;
  }
  // Items without a stock record skip this and count as unlimited; zero or a negative remainder
  // both end in the disabled button.
  if (stock && stock->remaining <= 0) {
    const std::string max = std::to_string(stock->max);
    auto out = m_.kit._make_btn(
        en ? "♦ SOLD OUT (0/" + max + " SERVER)" : "♦ HẾT HÀNG (0/" + max + " TOÀN SV)",
        {0.36f, 0.38f, 0.42f, 1.0f}, 180, 38, 13);
    out->set_disabled(true);
    m_.set_widget("btn_shop_sold_out", row->add_child(std::move(out)));
    return;
  }
  add_buy_buttons(*row, item, en);
}

// Adds one button per currency the item has a price in. A missing, zero or negative price skips
// that currency, so priceGold 5000 with priceCoupons 0 gives a single gold button, and an item
// without prices leaves the row empty.
void Shop::add_buy_buttons(ui::HBoxContainer& row, const Json& item, bool) {
  const int64_t id = jint(item, "id", 0);
  const std::string tab = _active_shop_tab;
  const struct {
    const char* currency;
    const char* price_key;
    const char* icon;
    Color fill;
  } BUYS[] = {{"gold", "priceGold", GOLD_ICON, {0.86f, 0.60f, 0.08f, 1.0f}},
              {"coupons", "priceCoupons", GEM_ICON, {0.10f, 0.56f, 0.95f, 1.0f}}};
  for (const auto& b : BUYS) {
    const int64_t price = jint(item, b.price_key, 0);
    if (price <= 0) continue;
    auto btn = m_.kit._make_btn(fmt_num(price), b.fill, 110, 38, 14);
    ui::TextureRef icon = m_.kit.ui_texture(b.icon);
    if (icon.valid()) {
      btn->set_icon(icon);
      btn->set_expand_icon(true);
    }
    // Everything the request needs is copied into the handler, as it runs long after this function
    // has returned. The message names the item and the currency but carries no price.
    btn->pressed.connect([this, tab, id, pay = std::string(b.currency)] {
      m_.net.send_op("C2S_SHOP_BUY", {{"itemType", tab}, {"itemId", id}, {"payWith", pay}});
    });
    m_.set_widget(std::string("btn_shop_buy_") + b.currency, row.add_child(std::move(btn)));
  }
}

// Shows the server's message and refreshes the header whatever the outcome, then does at most one
// follow-up. A record with openTopupEvents set goes to the quick top-up dialog and skips the
// redraws. Otherwise the shop or the VIP dialog is rebuilt if it is the one on screen; with
// another dialog or none, nothing opens.
void Shop::_handle_shop_result(const Json& d) {
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
  m_.login._update_profile_hud();
  if (jbool(d, "openTopupEvents", false)) return m_.topup._open_quick_topup_modal();
  if (m_.modal.shows(SHOP_MODAL)) return _open_shop_modal(_active_shop_tab);
  if (m_.modal.shows(VIP_MODAL)) return m_.vip._open_vip_modal();
}

}  // namespace zv
