// The top bar (profile, currencies, channel, badges, language, settings) and the bottom dock of
// eight feature slots; both built once and shown in "lobby" and "room".
#include "lobby/top_bar.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/asset_mgr.h"
#include "core/host_bridge.h"
#include "core/i18n.h"
#include "core/layout_rules.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/containers.h"
#include "lobby/social.h"
#include "progression/bug_report.h"
#include "progression/clans.h"
#include "progression/leaderboard.h"
#include "progression/progression.h"
#include "progression/quests.h"
#include "progression/racer_profile.h"
#include "progression/settings.h"
#include "progression/trade.h"
#include "progression/trials.h"
#include "store/garage.h"
#include "store/shop.h"
#include "store/tuning.h"

namespace zv {
namespace {

constexpr const char* ICONS = "assets/ui/pro_icons/";
const Color BAR_FILL{0.03f, 0.07f, 0.16f, 0.78f};
const Color BADGE_FILL{0.06f, 0.13f, 0.28f, 0.88f};
const Color BADGE_BORDER{0.45f, 0.70f, 1.0f, 0.55f};
const Color GOLD_TEXT = palette::TITLE_GOLD;

std::string icon(const char* file) { return std::string(ICONS) + file; }

struct DockSlot {
  const char* key;   // the caption's text key; the slot's widget key after "btn_", its caption's
                     // after "lbl_"
  const char* file;  // icon
};
// The order here is the order on screen and must match `actions` in build_bottom_dock(), which is
// paired with it by index alone. One key serves several uses: "dock_shop" is the text key and the
// dock_labels key, and gives the widgets "btn_dock_shop" and "lbl_dock_shop".
constexpr DockSlot DOCK_SLOTS[8] = {
    {"dock_garage", "ic_dock_garage.png"}, {"dock_shop", "ic_dock_shop.png"},
    {"dock_refit", "ic_dock_refit.png"},   {"dock_quest", "ic_dock_quest.png"},
    {"dock_rank", "ic_dock_rank.png"},     {"dock_clan", "ic_dock_clan.png"},
    {"dock_fuben", "ic_dock_fuben.png"},   {"dock_auction", "ic_dock_auction.png"},
};

// A dock slot's face: clear at rest, a wash with a coloured bottom edge when pointed or pressed.
std::shared_ptr<ui::StyleBoxFlat> slot_face(Color wash, Color edge) {
  auto box = std::make_shared<ui::StyleBoxFlat>();
  box->bg_color = wash;
  box->border_color = edge;
  // A fully transparent edge also gets zero width, so the resting face has no border; the other
  // faces get a 3 px line along the bottom.
  box->border_width[ui::SIDE_BOTTOM] = edge.a > 0 ? 3 : 0;
  box->set_corner_radius_all(10);
  // The nearly square bottom corners keep the coloured line straight along the slot's width, where
  // a radius of 10 would bend it up at both ends.
  box->corner_radius[ui::CORNER_BL] = box->corner_radius[ui::CORNER_BR] = 2;
  return box;
}

// An empty control that takes the row's spare width.
void add_spacer(ui::HBoxContainer& row) {
  auto* gap = row.add<ui::Control>();
  gap->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  gap->set_mouse_filter(ui::MouseFilter::ignore);
}

// The avatar pill: at least wide enough for the longer of its two lines (a 14-character name with
// its level), up to a cap past which a line is cut; the lines themselves never ask for width.
class AvatarPill final : public ui::Button {
 public:
  using ui::Button::Button;
  // Adds up to 58 px. The 20, 30 and 6 repeat the inner offsets, the helmet's size and the
  // separation set in build_top_bar(), so a change there must be made here too.
  static constexpr float CHROME = 20 + 30 + 6 + 2;  // inner margins, helmet, gap, rounding
  static constexpr float MAX_W = 240;
  // Set by build_top_bar() after the pill is made. Until then both are null, the text counts as 0
  // px wide and the text part of the minimum is just CHROME.
  ui::WeakRef<ui::Label> info, sub;

 protected:
  // The minimum below is measured from the two labels inside, so it changes with their text and
  // not just with the button's own settings.
  bool minimum_depends_on_children() const override { return true; }
  ui::Vec2 get_minimum_size() const override {
    ui::Vec2 m = ui::Button::get_minimum_size();
    float widest = 0;
    for (const auto& ref : {info, sub})
      if (const ui::Label* l = ref.get())
        if (const text::Font* f = l->font())
          widest = std::max(widest, f->measure(l->text(), l->font_size()));
    // A widest line of 101.3 px rounds up to 102 and asks for 160 px; one of 200.4 px would ask
    // for 259 and is held at 240. The button's own minimum still wins when it is larger.
    m.x = std::max(m.x, std::min(MAX_W, CHROME + std::ceil(widest)));
    return m;
  }
};

// A narrow bar packs its items and badges tighter, which leaves the avatar pill its room.
void fit_top_bar(ui::HBoxContainer& row, const std::vector<ui::WeakRef<ui::Button>>& badges,
                 float bar_w) {
  // A width of exactly 1000 still counts as wide. Below it, the six badges give back 4 px each and
  // the twelve gaps between the row's thirteen items 2 px each, 48 px in all.
  const bool narrow = bar_w < 1000;
  row.set_separation(narrow ? 2 : 4);
  for (const auto& ref : badges)
    if (ui::Button* b = ref.get()) b->set_custom_minimum_size({narrow ? 36.0f : 40.0f, 38});
}

// A red dot in the top-right corner of its badge.
void pin_dot(ui::Control& dot) {
  // All four anchors sit on the badge's top-right corner, so the offsets give a 12 by 12 px box
  // that ends at the right edge and rises 1 px above the top.
  dot.set_anchors(1, 0, 1, 0);
  dot.set_offsets(-12, -1, 0, 11);
}

}  // namespace

// The callback holds `this`, so the bar has to outlive its registration. It may run before
// anything is built, which is why retranslate() checks each control it looks up.
TopBar::TopBar(Main& m) : m_(m) {
  m_.translations.add("top_bar", [this] { retranslate(); });
}

// Does nothing without a root control. There is no check for bars already made: a second call
// would add another pair and point the members at the new one.
void TopBar::_build_top_and_bottom_bars() {
  ui::Control* root = m_.kit.root_ctrl.get();
  if (!root) return;
  build_top_bar(*root);
  build_bottom_dock(*root);
}

// Children are appended to one row, so the order of the steps below is the order from left to
// right. Controls needed later are kept as members, registered under a widget key, or both.
void TopBar::build_top_bar(ui::Control& root) {
  WidgetKit& kit = m_.kit;
  const float sx = m_.device.safe_x();
  const bool en = m_.text_helpers._is_en();

  auto* bar = root.add<ui::PanelContainer>(
      {.style = kit._make_panel_style(BAR_FILL, palette::PANEL_EDGE.with_alpha(0.35f), 18, 8, 4),
       .name = "top_bar"});
  bar->set_anchors(0, 0, 1, 0);
  // Anchored to the full top edge, the bar is 50 px tall, from y = 4 to y = 54, and is inset by
  // the safe margin on both sides.
  bar->set_offsets(sx, 4, -sx, 54);
  top_bar = bar;
  auto* row = bar->add<ui::HBoxContainer>({.separation = 4});

  // 1. The avatar pill: helmet and the two profile lines.
  auto* avatar = row->add_child(std::make_unique<AvatarPill>(ui::ButtonOptions{
      .styles = {kit._make_panel_style({0.08f, 0.16f, 0.34f, 0.9f}, GOLD_TEXT, 999, 10, 3),
                 kit._make_panel_style({0.12f, 0.24f, 0.46f, 0.95f}, WHITE, 999, 10, 3),
                 kit._make_panel_style({0.05f, 0.10f, 0.22f, 0.95f}, GOLD_TEXT, 999, 10, 3)},
      .min_size = {150, 42},
      .h_flags = ui::SIZE_EXPAND_FILL,
      .name = "btn_avatar_pill"}));
  kit._wire_btn_feedback(*avatar, avatar, "light", true);
  avatar->pressed.connect([this] { m_.racer_profile._open_char_modal(); });
  m_.set_widget("btn_avatar_pill", avatar);
  // This box covers the whole pill. It and its contents ignore the mouse so that a press on the
  // helmet or the text reaches the button beneath.
  auto* inner = avatar->add<ui::HBoxContainer>(
      {.separation = 6, .alignment = ui::BoxAlign::begin, .mouse_filter = ui::MouseFilter::ignore});
  inner->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
  // Must follow the preset, which sets the offsets as well and would wipe these margins.
  inner->set_offsets(10, 3, -10, -3);
  // Without the image the two lines move to the left edge; the pill's width calculation still
  // counts the helmet's 30 px.
  if (ui::TextureRef helmet = kit.ui_texture(icon("ic_helmet.png")); helmet.valid())
    inner->add<ui::TextureRect>({.texture = helmet,
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {30, 30},
                                 .v_flags = ui::SIZE_SHRINK_CENTER,
                                 .mouse_filter = ui::MouseFilter::ignore});
  auto* lines = inner->add<ui::VBoxContainer>({.separation = 0,
                                               .alignment = ui::BoxAlign::center,
                                               .h_flags = ui::SIZE_EXPAND_FILL,
                                               .mouse_filter = ui::MouseFilter::ignore});
  const ui::Outline dark{3, {0, 0, 0, 0.85f}};
  avatar->info = lines->add<ui::Label>({.text = "Racer • Lv.1",
                                        .size = 13,
                                        .color = GOLD_TEXT,
                                        .outline = dark,
                                        .bold = true,
                                        .clip_text = true,
                                        .mouse_filter = ui::MouseFilter::ignore});
  avatar->sub = lines->add<ui::Label>({.text = en_vi(en, "Rookie", "Tân Thủ"),
                                       .size = 11,
                                       .color = GOLD_TEXT,
                                       .outline = dark,
                                       .ellipsis = true,
                                       .mouse_filter = ui::MouseFilter::ignore});
  m_.set_widget("lbl_player_info", avatar->info.get());
  m_.set_widget("lbl_player_sub", avatar->sub.get());

  // 2-4. The currency pills, centred between the avatar and the channel selector.
  add_spacer(*row);
  // Builds one pill and registers its value label under `key`, through which the figure can be
  // found and updated later.
  auto pill = [&](const char* file, Color border, Color value, bool plus, const char* key) {
    CurrencyPill p = kit._make_currency_pill(icon(file), border, value, plus);
    m_.set_widget(key, p.lbl.get());
    // "1.23M" is the widest figure the compact format gives; a narrow window needs the room.
    p.lbl->set_custom_minimum_size({38, 0});
    // The key is fixed, so no more than one pill may have a plus button; of the three calls below,
    // just the gem pill asks for one.
    if (ui::Button* b = p.plus.get()) m_.set_widget("btn_xu_plus", b);
    p.pill->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    // The pill is moved into the row last, since `p.pill` is empty afterwards. The label and the
    // plus button live on inside it, now owned by the row.
    row->add_child(std::move(p.pill));
  };
  pill("ic_gold.png", {1.0f, 0.80f, 0.25f, 0.9f}, {1.0f, 0.90f, 0.45f, 1}, false, "lbl_gold_val");
  pill("ic_gem.png", {0.45f, 0.85f, 1.0f, 0.9f}, {0.70f, 0.95f, 1.0f, 1}, true, "lbl_xu_val");
  pill("ic_star_lu.png", {0.85f, 0.55f, 1.0f, 0.9f}, {0.92f, 0.80f, 1.0f, 1}, false, "lbl_lu_val");
  add_spacer(*row);

  // 5. The channel selector.
  auto sel = std::make_unique<ui::OptionButton>();
  sel->name = "opt_channel";
  sel->set_custom_minimum_size({104, 36});
  sel->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  sel->set_font_size(12);
  sel->set_style(ui::ButtonState::normal,
                 kit._make_panel_style(BADGE_FILL, BADGE_BORDER, 999, 12, 4));
  sel->set_style(ui::ButtonState::hover,
                 kit._make_panel_style(BADGE_FILL.lightened(0.18f), palette::GOLD_RIM, 999, 12, 4));
  sel->set_style(ui::ButtonState::pressed,
                 kit._make_panel_style(BADGE_FILL.darkened(0.16f), WHITE, 999, 12, 4));
  // Items are added in index order because _choose_channel() uses the item index directly as an
  // index into CHANNEL_IDS.
  for (int i = 0; i < 4; ++i) sel->add_item(m_.i18n.t("ch_" + std::to_string(i)));
  sel->select(channel_index(current_channel_));
  sel->item_selected.connect([this](int idx) { _choose_channel(idx); });
  opt_channel = row->add_child(std::move(sel));
  m_.set_widget("opt_channel", opt_channel.get());

  // 6-11. The badges.
  std::vector<ui::WeakRef<ui::Button>> badges;
  // Makes a badge, registers it and remembers it for fit_top_bar(). A null `file` means a badge
  // with text and no icon, as the language badge uses. The returned pointer is not owning: the row
  // holds the badge.
  auto badge = [&](const char* key, const std::string& text, const char* file,
                   std::function<void()> action) {
    auto b = kit._make_round_icon_badge(text, file ? icon(file) : "", 40, BADGE_FILL, BADGE_BORDER,
                                        std::move(action));
    b->name = key;
    b->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    ui::Button* placed = row->add_child(std::move(b));
    m_.set_widget(key, placed);
    badges.push_back(placed);
    return placed;
  };
  ui::Button* friends = badge("btn_top_friends_ref", "", "ic_top_friends.png",
                              [this] { m_.social._open_friends_modal(); });
  // The dot is a child of the badge and not of the row, so it takes no place among the items and
  // moves with its badge.
  ui::Control* fdot = friends->add_child(kit._make_red_dot());
  pin_dot(*fdot);
  m_.set_widget("friends_red_dot_ref", fdot);
  // The mailbox opens when the server's list arrives, not on the press.
  btn_top_mail = badge("btn_top_mail", "", "ic_top_mail.png",
                       [this] { m_.net.send_op("C2S_MAIL_LIST", Json::object()); });
  ui::Control* mdot = btn_top_mail->add_child(kit._make_red_dot());
  pin_dot(*mdot);
  mail_red_dot = mdot;
  m_.set_widget("mail_red_dot", mdot);
  btn_top_tut = badge("btn_top_tut", "", "ic_top_help.png",
                      [this] { m_.progression._open_tutorial_welcome_modal(); });
  badge("btn_top_bug", "", "ic_top_bug.png", [this] { m_.bug_report._open_bug_report_modal(); });
  // The caption names the language a press switches to, so it reads VN while the game is in
  // English.
  btn_top_lang = badge("btn_top_lang", en_vi(en, "VN", "EN"), nullptr, [this] { _toggle_lang(); });
  badge("btn_top_settings", "", "ic_gear.png", [this] { m_.settings._open_settings_modal(); });
  // The bar can outlast neither its row nor its badges by contract, so the callback holds weak
  // references and tests them. `badges` is copied since the local vector ends with this method.
  // The tighter packing is applied on a resize, not during the build.
  bar->resized.connect(
      [bar = ui::WeakRef<ui::Control>(bar), row = ui::WeakRef<ui::HBoxContainer>(row), badges] {
        if (bar && row) fit_top_bar(*row, badges, bar->size().x);
      });
}

void TopBar::build_bottom_dock(ui::Control& root) {
  WidgetKit& kit = m_.kit;
  const float b = m_.device.safe_bot();
  auto* dock = root.add<ui::PanelContainer>(
      {.style = kit._make_panel_style({0.03f, 0.07f, 0.17f, 0.86f},
                                      palette::PANEL_EDGE.with_alpha(0.45f), 20, 8, 4),
       .name = "bottom_dock"});
  dock->set_anchors(0.06f, 1, 0.94f, 1);
  // The dock is 66 px tall and ends 6 px above the safe area: with a bottom inset of 20 it runs
  // from 92 to 26 px above the screen's lower edge.
  dock->set_offsets(0, -72 - b, 0, -6 - b);
  bottom_dock = dock;
  auto* slots = dock->add<ui::HBoxContainer>({.separation = 2});
  // The three faces are made once, outside the loop, and each slot is given the same ones; at rest
  // a slot shows no background of its own.
  const auto clear = slot_face({0, 0, 0, 0}, {0, 0, 0, 0});
  const auto hover = slot_face({0.20f, 0.50f, 1.0f, 0.24f}, {0.30f, 0.95f, 1.0f, 1});
  const auto press = slot_face({1.0f, 0.78f, 0.20f, 0.26f}, {1.0f, 0.82f, 0.25f, 1});
  // Entry i belongs to DOCK_SLOTS[i]: index 2, "dock_refit", opens the refit dialog. Adding or
  // moving a slot means changing both arrays, their sizes and the loop's bound together.
  const std::function<void()> actions[8] = {
      [this] { m_.garage._open_garage_modal(); },
      [this] { m_.shop._open_shop_modal(); },
      [this] { m_.tuning._open_refit_modal(); },
      [this] { m_.quests._open_quest_modal(); },
      [this] { m_.leaderboard._open_leaderboard_modal(); },
      [this] { m_.clans._open_clan_modal(); },
      [this] { m_.trials._open_boss_modal(); },
      [this] { m_.trade._open_trade_auction_modal(); },
  };
  for (size_t i = 0; i < 8; ++i) {
    const DockSlot& s = DOCK_SLOTS[i];
    const std::string key = std::string("btn_") + s.key;
    // No press feel: a slot gives neither haptic nor click.
    auto* slot = slots->add<ui::Button>(
        {.styles = {clear, hover, press, clear}, .h_flags = ui::SIZE_EXPAND_FILL, .name = key});
    slot->cursor = ui::CursorShape::pointing_hand;
    slot->pressed.connect(actions[i]);
    m_.set_widget(key, slot);
    // Icon and caption are laid over the button and ignore the mouse, so the whole slot can be
    // pressed and pointed at.
    auto* col = slot->add<ui::VBoxContainer>({.separation = 1,
                                              .alignment = ui::BoxAlign::center,
                                              .mouse_filter = ui::MouseFilter::ignore});
    col->set_anchors_and_offsets_preset(ui::LayoutPreset::full_rect);
    if (ui::TextureRef tex = kit.ui_texture(icon(s.file)); tex.valid())
      col->add<ui::TextureRect>({.texture = tex,
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {32, 32},
                                 .mouse_filter = ui::MouseFilter::ignore});
    ui::Label* caption = col->add<ui::Label>({.text = m_.i18n.t(s.key),
                                              .size = 11,
                                              .color = {0.90f, 0.95f, 1.0f, 1},
                                              .outline = {3, {0, 0, 0, 0.85f}},
                                              .bold = true,
                                              .h_align = ui::HAlign::center,
                                              .clip_text = true,
                                              .mouse_filter = ui::MouseFilter::ignore});
    // Stored under the bare text key, without the "lbl_" prefix, because retranslate() passes this
    // key straight to the translator.
    dock_labels[s.key] = caption;
    m_.set_widget(std::string("lbl_") + s.key, caption);
  }
}

// Handles the player's own pick. An index outside 0 to 3 is dropped before it can reach
// CHANNEL_IDS, and nothing is sent for it.
void TopBar::_choose_channel(int index) {
  if (index < 0 || index >= 4) return;
  // The choice is taken over at once, without waiting for an answer; show_channel() can later
  // replace it with another id.
  current_channel_ = CHANNEL_IDS[index];
  m_.net.send_op("C2S_SELECT_CHANNEL", {{"channelId", current_channel_}});
}

// An unknown id changes neither the stored channel nor the selector. A known one is stored even
// when the selector does not exist yet, and build_top_bar() then starts from it.
void TopBar::show_channel(std::string_view ch_id) {
  const int idx = channel_index(ch_id);
  if (idx < 0) return;
  current_channel_ = std::string(ch_id);
  // select() does not report: a selection made here is not the player's and sends no op.
  if (auto* dd = opt_channel.get(); dd && dd->selected() != idx) dd->select(idx);
}

void TopBar::_toggle_lang() {
  // A switch between two values: "vi" becomes "en", and any other current language becomes "vi".
  const std::string next = m_.i18n.lang() == "vi" ? "en" : "vi";
  m_.i18n.set_lang(next, true);
  m_.net.send_op("C2S_SET_LANG", {{"lang", next}});
}

// Rewrites texts in place and rebuilds no control, so it can run at any time; before the build the
// label map is empty and the lookups give null. The avatar lines and currency figures are not
// touched here.
void TopBar::retranslate() {
  for (auto& [key, lbl] : dock_labels)
    if (auto* l = lbl.get()) l->set_text(m_.i18n.t(key));
  // These three badges show an icon alone, so their text stays empty in both languages.
  for (const char* key : {"btn_top_friends_ref", "btn_top_mail", "btn_top_tut"})
    if (auto* b = m_.find_widget<ui::Button>(key)) b->set_text("");
  if (auto* o = opt_channel.get())
    for (int i = 0; i < 4; ++i) o->set_item_text(i, m_.i18n.t("ch_" + std::to_string(i)));
  if (auto* b = btn_top_lang.get()) b->set_text(en_vi(m_.text_helpers._is_en(), "VN", "EN"));
}

}  // namespace zv
