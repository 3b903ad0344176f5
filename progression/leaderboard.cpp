// The leaderboard dialog: the tab row, the track picker on the track board, the podium placed
// 2-1-3, the rows from rank 4 and the player's own bar.
#include "progression/leaderboard.h"

#include <algorithm>

#include "core/asset_mgr.h"
#include "core/format.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/utf8.h"
#include "presentation/race_time.h"
#include "progression/evolution_rules.h"
#include "progression/progression_modals.h"

namespace zv {
namespace {

// Shows one server board at a time and never edits a drawing in place. Opening the dialog or
// pressing a tab or track clears the window and sends a request; the reply arrives through the op
// registered in the constructor and rebuilds the whole body. The podium and the lower rows read
// the same array and share the free functions for an entry's name and value, with rank being array
// index plus one. The own bar reads the player's profile instead. Keys that vary with the data go
// through row_keys_, which is emptied before each redraw.
struct BoardTab {
  const char* id;
  const char* vi;
  const char* en;
};
// Array order is the order of the tab row. Each id is sent as the request's tab, compared with the
// reply's tab to light the button, and used in the widget key; board_value_text branches on the
// same texts, so a changed id has to change in all these places.
constexpr BoardTab BOARD_TABS[] = {{"ranked", "♦ Đấu Hạng RP", "♦ Ranked RP"},
                                   {"duel", "► Trùm 1v1", "► 1v1 Kings"},
                                   {"level", "Cấp Độ", "Level"},
                                   {"track", "Kỷ Lục Map", "Tracks"},
                                   {"wealth", "Đại Gia", "Tycoons"},
                                   {"clan", "Đội Đua", "Clans"}};

// ORANGE marks the lit tab and GREEN the chosen track, with BLUE for the buttons not chosen. CYAN
// is for values in the rows and YELLOW for the player's own line.
constexpr Color ORANGE{0.95f, 0.52f, 0.08f, 1.0f};
constexpr Color BLUE{0.12f, 0.24f, 0.48f, 0.92f};
constexpr Color GREEN{0.18f, 0.72f, 0.36f, 1.0f};
constexpr Color CYAN{0.35f, 0.92f, 1.0f, 1.0f};
constexpr Color YELLOW{1.0f, 0.90f, 0.30f, 1.0f};

// The frame colour also tints the name on the card, so it must stay readable on the fill.
struct PodiumLook {
  Color frame, fill;
};
// By rank 1, 2, 3.
constexpr PodiumLook PODIUM_LOOKS[] = {{{1.0f, 0.84f, 0.22f, 1}, {0.26f, 0.18f, 0.04f, 0.92f}},
                                       {{0.78f, 0.88f, 0.98f, 1}, {0.06f, 0.12f, 0.26f, 0.92f}},
                                       {{0.86f, 0.54f, 0.28f, 1}, {0.22f, 0.12f, 0.06f, 0.92f}}};

std::string num(int64_t n) { return std::to_string(n); }

}  // namespace

// Missing fields fall back to defaults, so an entry always gets a text: rankPoints 1250 with
// rankNameEn "Gold" gives "1250 RP • Gold" in English, and an empty record gives "0 RP • Bronze".
std::string board_value_text(const std::string& tab, const Json& r, bool en) {
  if (tab == "ranked")
    return num(jint(r, "rankPoints", 0)) + " RP • " +
           strip_unsupported_glyphs(en ? jstr(r, "rankNameEn", "Bronze")
                                       : jstr(r, "rankNameVi", "Đồng"));
  if (tab == "duel")
    return num(jint(r, "duelStreak", 0)) + " Streak • " + num(jint(r, "wins", 0)) + "W";
  if (tab == "track") return fmt_ms(jint(r, "bestMs", 0));
  if (tab == "wealth")
    return fmt_compact(jint(r, "coupons", 0)) + " Xu • " + fmt_compact(jint(r, "gold", 0)) + "G";
  if (tab == "clan") return fmt_compact(jint(r, "points", 0)) + " pts";
  // Reached by "level" and by any unknown tab. The level defaults to 1 while the wins default to
  // 0.
  return "Lv." + num(jint(r, "level", 1)) + " • " + num(jint(r, "wins", 0)) + "W";
}

// An empty text counts as missing at each step. The result is unfiltered, so callers strip
// unsupported glyphs before drawing it.
std::string board_entry_name(const Json& r) {
  std::string name = jstr(r, "name");
  if (name.empty()) name = jstr(r, "nickname");
  return name.empty() ? "Racer" : name;
}

int64_t board_entry_uid(const Json& r) {
  // A numeric uid wins even when it is 0: {uid: 0, id: 7} gives 0, not 7. A uid of another type is
  // passed over and id is read instead.
  if (const Json* uid = jfind(r, "uid"); uid && uid->is_number()) return jint_v(*uid, 0);
  return jint(r, "id", 0);
}

std::vector<size_t> podium_order(const Json& rows) {
  std::vector<size_t> out;
  if (!rows.is_array()) return out;
  // Second place goes left, first in the middle, third right. The results are array indices, not
  // ranks: a full board gives 1, 0, 2, two entries give 1, 0, and a single entry gives 0. An entry
  // that is no record is left out and the others keep their order.
  for (size_t i : {size_t{1}, size_t{0}, size_t{2}})
    if (i < rows.size() && rows[i].is_object()) out.push_back(i);
  return out;
}

// The handler captures this, so the object must stay in place for as long as the op can arrive.
Leaderboard::Leaderboard(Main& m) : m_(m) {
  m_.ops.add("S2C_LEADERBOARD_DATA", "leaderboard",
             [this](const Json& d) { _render_leaderboard_rows(d); });
}

// The window is opened under LEADERBOARD_MODAL before the request goes out, because the renderer
// drops a reply that finds another dialog, or none, on screen.
void Leaderboard::_open_leaderboard_modal(const std::string& tab, const std::string& track_id) {
  m_.modal._clear_modal(m_.i18n.t("rank_title"), LEADERBOARD_MODAL);
  m_.net.send_op("C2S_LEADERBOARD_GET", {{"tab", tab}, {"trackId", track_id}});
}

void Leaderboard::_render_leaderboard_rows(const Json& d) {
  // A reply can come after the player has closed the dialog or moved to another one; without this
  // check it would wipe and fill that dialog's body.
  if (!m_.modal.shows(LEADERBOARD_MODAL)) return;
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  // The old widgets and their keys go together, before anything new is added; a key left behind
  // would still name a widget that is being freed.
  body->queue_free_children();
  row_keys_.forget();
  const bool en = m_.text_helpers._is_en();
  // A reply without a tab is drawn as the ranked board, with that tab lit and RP values in the
  // rows.
  const std::string tab = jstr(d, "tab", "ranked");
  const std::string track = jstr(d, "trackId", "MAP12");
  WidgetKit& kit = m_.kit;

  auto* tabs = body->add<ui::HBoxContainer>({.separation = 6, .h_flags = ui::SIZE_EXPAND_FILL});
  for (const BoardTab& t : BOARD_TABS) {
    ui::Button* b =
        tabs->add_child(kit._make_btn(en ? t.en : t.vi, tab == t.id ? ORANGE : BLUE, 0, 36, 13));
    b->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    // The id and track are captured as copies, since the reply and these locals are gone by the
    // time the button is pressed.
    b->pressed.connect(
        [this, id = std::string(t.id), track] { _open_leaderboard_modal(id, track); });
    // The six tab keys are the same in each drawing, so they are simply set again. Track, podium
    // and row keys depend on the data and need row_keys_ to drop them.
    m_.set_widget(std::string("lb_tab_") + t.id, b);
  }
  if (tab == "track") {
    auto* picker = body->add<ui::HFlowContainer>(
        {.h_separation = 6, .v_separation = 6, .h_flags = ui::SIZE_EXPAND_FILL});
    // The choices come from the local catalogue, not from the reply. An entry without an id has no
    // board to ask for and is skipped.
    for (const Json& spec : jarr(m_.assets.catalog, "tracks")) {
      const std::string id = jstr(spec, "id");
      if (id.empty()) continue;
      ui::Button* b = picker->add_child(
          kit._make_btn(strip_unsupported_glyphs(id), id == track ? GREEN : BLUE, 72, 30, 12));
      b->pressed.connect([this, id] { _open_leaderboard_modal("track", id); });
      row_keys_.set("lb_track_" + id, b);
    }
  }
  const Json& rows = jarr(d, "rows");
  add_podium(*body, rows, tab, en);
  add_rows(*body, rows, tab, en);
  add_own_bar(*body, en);
}

void Leaderboard::add_podium(ui::VBoxContainer& body, const Json& rows, const std::string& tab,
                             bool en) {
  const std::vector<size_t> order = podium_order(rows);
  // With no record among the first three entries, neither the container nor the lb_podium key is
  // created.
  if (order.empty()) return;
  WidgetKit& kit = m_.kit;
  auto* podium = body.add<ui::HBoxContainer>(
      {.separation = 10, .alignment = ui::BoxAlign::center, .h_flags = ui::SIZE_EXPAND_FILL});
  row_keys_.set("lb_podium", podium);
  for (size_t i : order) {
    const Json& r = rows[i];
    const size_t rank = i + 1;
    // podium_order yields only 0, 1 and 2, which keeps this lookup inside the three looks.
    // Widening the podium means adding looks first.
    const PodiumLook& look = PODIUM_LOOKS[i];
    // Cards are aligned to the bottom, so the winner's minimum height of 132 against 116 makes the
    // middle card rise 16 above its neighbours.
    auto* card = podium->add<ui::PanelContainer>(
        {.style = kit._make_panel_style(look.fill, look.frame, 14, 12, 10),
         .min_size = {200, rank == 1 ? 132.0f : 116.0f},
         .v_flags = ui::SIZE_SHRINK_END});
    const std::string key = "lb_podium_" + num(static_cast<int64_t>(rank));
    row_keys_.set(key, card);
    auto* col = card->add<ui::VBoxContainer>({.separation = 4, .alignment = ui::BoxAlign::center});
    // Clans share one badge; other boards show the entry's kart, with 10020 used when kartId is
    // missing.
    ui::TextureRef tex = kit.ui_texture(tab == "clan" ? "assets/ui/pro_icons/ic_dock_clan.png"
                                                      : "assets/icons/items/" +
                                                            num(jint(r, "kartId", 10020)) + ".png");
    // A kart without a packaged picture falls back to a crown for rank 1 or the rank icon for the
    // others. If that is missing too, the card is drawn without a picture.
    if (!tex.valid())
      tex = kit.ui_texture(rank == 1 ? "assets/ui/pro_icons/ic_vip_crown.png"
                                     : "assets/ui/pro_icons/ic_dock_rank.png");
    const float pic = rank == 1 ? 52.0f : 42.0f;
    if (tex.valid())
      col->add<ui::TextureRect>({.texture = tex,
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {pic, pic},
                                 .h_flags = ui::SIZE_SHRINK_CENTER});
    // Filtering comes before cutting, so the 14 places are not spent on glyphs that would be
    // dropped.
    const std::string name = utf8_truncate(strip_unsupported_glyphs(board_entry_name(r)), 14);
    row_keys_.set(key + "_name",
                  col->add<ui::Label>({.text = "#" + num(static_cast<int64_t>(rank)) + " " + name,
                                       .size = rank == 1 ? 16.0f : 15.0f,
                                       .color = look.frame,
                                       .bold = true,
                                       .h_align = ui::HAlign::center}));
    row_keys_.set(key + "_value", col->add<ui::Label>({.text = board_value_text(tab, r, en),
                                                       .size = 13,
                                                       .color = WHITE,
                                                       .h_align = ui::HAlign::center}));
  }
}

void Leaderboard::add_rows(ui::VBoxContainer& body, const Json& rows, const std::string& tab,
                           bool en) {
  if (!rows.is_array()) return;
  WidgetKit& kit = m_.kit;
  const size_t end = std::min(rows.size(), MAX_LIST_ROWS);
  // The first three entries belong to the podium. A list of 250 draws ranks 4 to 200, which is 197
  // rows; a list of three or fewer draws none.
  for (size_t i = 3; i < end; ++i) {
    const Json& r = rows[i];
    // A skipped entry still uses up its rank: if index 4 is no record, the rows read #4, #6 and
    // the keys follow the same numbers.
    if (!r.is_object()) continue;
    const std::string rank = num(static_cast<int64_t>(i + 1));
    const std::string key = "lb_row_" + rank;
    auto* card = body.add<ui::PanelContainer>(
        {.style = kit._make_panel_style(palette::CARD, {0.35f, 0.55f, 0.95f, 0.5f}, 10, 10, 5),
         .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set(key, card);
    auto* row = card->add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
    auto* pill = row->add<ui::PanelContainer>(
        {.style = kit._make_panel_style({0.10f, 0.20f, 0.40f, 0.9f}, palette::FRAME, 999, 8, 2),
         .min_size = {48, 0},
         .v_flags = ui::SIZE_SHRINK_CENTER});
    pill->add<ui::Label>(
        {.text = "#" + rank, .size = 13, .bold = true, .h_align = ui::HAlign::center});
    ui::TextureRef tex = kit.ui_texture(tab == "clan" ? "assets/ui/pro_icons/ic_dock_clan.png"
                                                      : "assets/icons/items/" +
                                                            num(jint(r, "kartId", 10020)) + ".png");
    if (!tex.valid()) tex = kit.ui_texture("assets/ui/pro_icons/ic_dock_rank.png");
    if (tex.valid())
      row->add<ui::TextureRect>({.texture = tex,
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {30, 30},
                                 .v_flags = ui::SIZE_SHRINK_CENTER});
    std::string name = strip_unsupported_glyphs(board_entry_name(r));
    // The VIP mark is added after filtering and only for tiers above 0, so tier 3 reads "Racer
    // [V3]".
    if (const int64_t vip = jint(r, "vipTier", 0); vip > 0) name += " [V" + num(vip) + "]";
    // The name takes the width left over and is clipped, which leaves room for the value and the
    // button behind it.
    row_keys_.set(key + "_name", row->add<ui::Label>({.text = name,
                                                      .size = 14,
                                                      .clip_text = true,
                                                      .h_flags = ui::SIZE_EXPAND_FILL,
                                                      .v_flags = ui::SIZE_SHRINK_CENTER}));
    row_keys_.set(key + "_value", row->add<ui::Label>({.text = board_value_text(tab, r, en),
                                                       .size = 14,
                                                       .color = CYAN,
                                                       .v_flags = ui::SIZE_SHRINK_CENTER}));
    const int64_t uid = board_entry_uid(r);
    // A clan entry is not a player, so it gets no profile button; neither does an entry whose uid
    // is missing or not positive.
    if (tab != "clan" && uid > 0) {
      ui::Button* info =
          row->add_child(kit._make_btn(en_vi(en, "INFO", "SOI"), palette::BUTTON, 64, 30, 12));
      info->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
      info->pressed.connect([this, uid] {
        m_.net.send_op("C2S_PLAYER_PROFILE", {{"targetUid", uid}});
      });
      row_keys_.set(key + "_info", info);
    }
  }
}

void Leaderboard::add_own_bar(ui::VBoxContainer& body, bool en) {
  // The figures come from the stored profile, so the bar is the same on each tab and appears even
  // when the board has no rows.
  const Json& p = m_.net.profile;
  WidgetKit& kit = m_.kit;
  auto* bar = body.add<ui::PanelContainer>(
      {.style = kit._make_panel_style({0.16f, 0.12f, 0.02f, 0.9f}, palette::GOLD_EDGE, 12, 12, 6),
       .h_flags = ui::SIZE_EXPAND_FILL});
  auto* row = bar->add<ui::HBoxContainer>({.separation = 8, .alignment = ui::BoxAlign::center});
  if (ui::TextureRef tex = kit.ui_texture("assets/ui/pro_icons/ic_dock_rank.png"); tex.valid())
    row->add<ui::TextureRect>({.texture = tex,
                               .stretch = ui::StretchMode::keep_aspect_centered,
                               .expand = true,
                               .min_size = {26, 26},
                               .v_flags = ui::SIZE_SHRINK_CENTER});
  const std::string rank_name = strip_unsupported_glyphs(en ? jstr(p, "rankNameEn", "Bronze")
                                                            : jstr(p, "rankNameVi", "Đồng"));
  // An empty profile reads "Racer  •  Bronze (0 RP)  •  1v1: 0  •  Lv.1" in English.
  const std::string text = strip_unsupported_glyphs(jstr(p, "nickname", "Racer")) + "  •  " +
                           rank_name + " (" + num(jint(p, "rankPoints", 0)) +
                           " RP)  •  1v1: " + num(jint(p, "duelStreak", 0)) + "  •  Lv." +
                           num(jint(p, "level", 1));
  m_.set_widget("lb_own_lbl", row->add<ui::Label>({.text = text,
                                                   .size = 14,
                                                   .color = YELLOW,
                                                   .clip_text = true,
                                                   .h_flags = ui::SIZE_EXPAND_FILL,
                                                   .v_flags = ui::SIZE_SHRINK_CENTER}));
}

}  // namespace zv
