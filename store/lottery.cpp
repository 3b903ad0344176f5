// The lottery tab: the reveal stage over the chest and orb cards, the draw requests, and the
// treasure result's roulette, timed on the frame clock.
#include "store/lottery.h"

#include <memory>

#include "core/asset_mgr.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "store/lottery_rules.h"
#include "store/shop.h"
#include "store/store_modals.h"

namespace zv {
namespace {

constexpr const char* ORB_ICON = "assets/icons/items/15456.png";
constexpr const char* CHEST_ICON = "assets/icons/items/10024.png";
// The position in this list, not the item id, names the preview's widget key: the first one is
// lottery_preview_0.
constexpr int64_t PREVIEW_ITEMS[] = {15456, 13703, 11376, 11371, 12258, 14337, 14336, 10024};

constexpr Color STAGE_GOLD{1.0f, 0.80f, 0.22f, 1.0f};
constexpr Color STAGE_FILL{0.04f, 0.08f, 0.18f, 0.94f};
constexpr Color ICON_FILL{0.02f, 0.06f, 0.14f, 0.92f};
constexpr Color CYAN_EDGE{0.28f, 0.90f, 1.0f, 1.0f};
constexpr Color NAME_CYAN{0.35f, 0.96f, 1.0f, 1.0f};
constexpr Color JACKPOT_GOLD{1.0f, 0.88f, 0.22f, 1.0f};
constexpr Color AMBER_FILL{0.16f, 0.12f, 0.04f, 1.0f};
constexpr Color JACKPOT_EDGE{1.0f, 0.86f, 0.18f, 1.0f};
constexpr Color SUB_GREY{0.82f, 0.88f, 0.98f, 1.0f};
constexpr Color ODDS_GOLD{1.0f, 0.86f, 0.52f, 1.0f};
constexpr Color CHEST_EDGE{1.0f, 0.66f, 0.20f, 1.0f};
constexpr Color CHEST_FILL{0.18f, 0.10f, 0.04f, 0.94f};
constexpr Color ORB_FILL{0.22f, 0.08f, 0.38f, 0.94f};
constexpr Color CHEST_BTN{0.86f, 0.60f, 0.08f, 1.0f};
constexpr Color FREE_GREEN{0.14f, 0.68f, 0.38f, 1.0f};
constexpr Color ORB_BLUE{0.16f, 0.56f, 0.88f, 1.0f};

// Item 10024 gives "assets/icons/items/10024.png", the same path as CHEST_ICON.
std::string item_icon(int64_t id) { return "assets/icons/items/" + std::to_string(id) + ".png"; }

}  // namespace

Lottery::Lottery(Main& m) : m_(m) { register_ops(); }

void Lottery::register_ops() {
  // The handler captures `this`, so it must not be called once this object is gone.
  m_.ops.add("S2C_TREASURE_RESULT", "lottery",
             [this](const Json& d) { _handle_treasure_result(d); });
}

// Appends to the modal's current body and does not clear it. The old row keys are forgotten first,
// because both helpers below set them again.
void Lottery::_render_lottery_into_modal() {
  row_keys_.forget();
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  add_stage_card(*body, en);
  add_offer_cards(*body, en);
}

// Builds the panel where results are revealed and, at its end, stores the four handles that
// stage_on_screen tests and a roulette writes to.
void Lottery::add_stage_card(ui::VBoxContainer& body, bool en) {
  auto* card = body.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(STAGE_FILL, STAGE_GOLD, 16, 14, 10)});
  m_.set_widget("lottery_stage", card);
  auto* col = card->add<ui::VBoxContainer>({.separation = 8});
  col->add<ui::Label>(
      {.text = en_vi(en, "♦ ENERGY ORB & SPEED TREASURE ROULETTE (S-CLASS SUPERCAR JACKPOT)",
                     "♦ VÒNG QUAY RƯƠNG TỐC ĐỘ & QUẢ CẦU HOÀNG TỘC (TRÚNG SIÊU XE S PHÁT LOA TOÀN "
                     "SERVER!)"),
       .size = 15,
       .color = STAGE_GOLD,
       .bold = true,
       .autowrap = true});
  auto* row = col->add<ui::HBoxContainer>({.separation = 14});
  auto* frame = row->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(ICON_FILL, CYAN_EDGE, 14, 6, 6), .min_size = {112, 112}});
  auto* icon = frame->add<ui::TextureRect>({.texture = m_.kit.ui_texture(ORB_ICON),
                                            .stretch = ui::StretchMode::keep_aspect_centered,
                                            .expand = true});
  auto* lines = row->add<ui::VBoxContainer>(
      {.separation = 6, .alignment = ui::BoxAlign::center, .h_flags = ui::SIZE_EXPAND_FILL});
  auto* name = lines->add<ui::Label>(
      {.text = en_vi(en, "♦ Golden Emperor S • Ice Crystal S • Baby Dragon VIP",
                     "♦ Hoàng Kim S • Băng Tinh S • Phượng Hoàng Lửa A • Rồng Con VIP"),
       .size = 17,
       .color = NAME_CYAN,
       .bold = true,
       .autowrap = true});
  auto* sub = lines->add<ui::Label>(
      {.text = en_vi(en, "Select a Treasure Chest or Royal Energy Orb below to spin!",
                     "Chọn mở Rương Tốc Độ hoặc Quả Cầu Hoàng Tộc bên dưới để quay vật phẩm!"),
       .size = 14,
       .color = SUB_GREY,
       .autowrap = true});
  // The odds line is worked out from the profile at drawing time. It is not among the four stage
  // handles, so a roulette leaves it as it is.
  m_.set_widget("lottery_odds_lbl",
                lines->add<ui::Label>({.text = lottery_odds_line(royal_pity(m_.net.profile), en),
                                       .size = 12,
                                       .color = ODDS_GOLD,
                                       .autowrap = true}));
  auto* preview = col->add<ui::HBoxContainer>({.separation = 8});
  for (size_t i = 0; i < std::size(PREVIEW_ITEMS); ++i)
    row_keys_.set(
        "lottery_preview_" + std::to_string(i),
        preview->add<ui::TextureRect>({.texture = m_.kit.ui_texture(item_icon(PREVIEW_ITEMS[i])),
                                       .stretch = ui::StretchMode::keep_aspect_centered,
                                       .expand = true,
                                       .min_size = {46, 46}}));
  // The stage a result turns from now on.
  lottery_icon_box = frame;
  // Each drawing of the tab replaces these handles, so the next result goes to the newest widgets.
  lottery_icon_rect = icon;
  lottery_name_lbl = name;
  lottery_sub_lbl = sub;
  m_.set_widget("lottery_icon_box", frame);
  m_.set_widget("lottery_icon", icon);
  m_.set_widget("lottery_name_lbl", name);
  m_.set_widget("lottery_sub_lbl", sub);
}

// Both offers run through one loop. `key` serves as the box type sent to the server and as part of
// the widget keys, so changing it changes the request as well.
void Lottery::add_offer_cards(ui::VBoxContainer& body, bool en) {
  const Json& profile = m_.net.profile;
  auto* row = body.add<ui::HBoxContainer>({.separation = 12});
  struct Offer {
    const char* key;
    const char* icon;
    Color fill, edge;
    std::string title, drops, button;
    Color button_fill;
  };
  // A free orb changes just the button's caption and colour: with 3 left it reads "♦ FREE SPIN
  // (3)" in green. The press sends the same request either way, without a price or a free-spin
  // mark.
  const int64_t free_orbs = jint(profile, "freeRoyalOrbs", 0);
  const Offer offers[] = {
      {"gold", CHEST_ICON, CHEST_FILL, CHEST_EDGE,
       en_vi(en, "► SPEED TREASURE CHEST (10,000 Gold)", "► RƯƠNG KHO BÁU TỐC ĐỘ (10.000 Vàng)"),
       en_vi(en,
             "• Drops Fire Phoenix (A) • Silver Wolf (A) • Fire Fox pet • B-Class karts • "
             "Outfits • Coupons",
             "• Cơ hội trúng Phượng Hoàng Lửa (A) • Sói Bạc (A) • Cáo Lửa • Xe hạng B • Phụ tùng "
             "• Xu"),
       en_vi(en, "► Open (10,000 Gold)", "► Mở Rương (10.000 Vàng)"), CHEST_BTN},
      {"royal", ORB_ICON, ORB_FILL, CYAN_EDGE, orb_title(royal_pity(profile), en),
       en_vi(en,
             "• Drops Golden Emperor (S) • Ice Crystal (S) • Blue Plasma (S) • Silver Wolf (A) • "
             "Baby Dragon (VIP pet)",
             "• Tỷ lệ cao trúng Hoàng Kim (S) • Băng Tinh (S) • Plasma Xanh (S) • Sói Bạc (A) • "
             "Rồng Con (VIP)"),
       free_orbs > 0 ? (en ? "♦ FREE SPIN (" + std::to_string(free_orbs) + ")"
                           : "♦ QUAY MIỄN PHÍ (" + std::to_string(free_orbs) + " vé)")
                     : en_vi(en, "♦ Open Orb (120 CP)", "♦ Mở Cầu Hoàng Tộc (120 Xu)"),
       free_orbs > 0 ? FREE_GREEN : ORB_BLUE},
  };
  for (const Offer& o : offers) {
    const std::string key = o.key;
    auto* card =
        row->add<ui::PanelContainer>({.style = m_.kit._make_panel_style(o.fill, o.edge, 14, 12, 10),
                                      .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set("lottery_" + key + "_card", card);
    auto* line = card->add<ui::HBoxContainer>({.separation = 10});
    line->add<ui::TextureRect>({.texture = m_.kit.ui_texture(o.icon),
                                .stretch = ui::StretchMode::keep_aspect_centered,
                                .expand = true,
                                .min_size = {64, 64}});
    auto* text = line->add<ui::VBoxContainer>({.separation = 6, .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set("lottery_" + key + "_title",
                  text->add<ui::Label>({.text = o.title,
                                        .size = 14,
                                        .color = Color{1.0f, 0.94f, 0.70f, 1.0f},
                                        .bold = true,
                                        .autowrap = true}));
    text->add<ui::Label>({.text = o.drops, .size = 12, .color = SUB_GREY, .autowrap = true});
    auto btn = m_.kit._make_btn(o.button, o.button_fill, 150, 38, 14);
    btn->set_h_size_flags(ui::SIZE_SHRINK_BEGIN);
    // The key is captured by value, since the offers array ends with this method while the button
    // lives on.
    btn->pressed.connect([this, key] { open_treasure_box(key); });
    row_keys_.set("btn_lottery_" + key, text->add_child(std::move(btn)));
  }
}

void Lottery::open_treasure_box(const std::string& box_type) {
  // Presses are ignored while a roulette turns. run_roulette raises the flag when a result reaches
  // the stage, and roulette_end lowers it.
  if (_roulette_animating) return;
  m_.net.send_op("C2S_OPEN_TREASURE_BOX", {{"boxType", box_type}});
}

// True when the shop dialog shows the lottery tab, the four stage widgets still exist and the icon
// is visible in the tree. The null test on the icon has to come before the visibility call. If
// this is false, the result is told by sound and toast alone.
bool Lottery::stage_on_screen() const {
  const ui::TextureRect* icon = lottery_icon_rect.get();
  return m_.modal.shows(SHOP_MODAL) && m_.shop.active_shop_tab() == "lottery" && icon &&
         lottery_icon_box && lottery_name_lbl && lottery_sub_lbl && icon->is_visible_in_tree();
}

// Runs in three stages: a refused draw ends with a toast, a result without a visible stage ends
// with sound and toast, and the rest go to the roulette. The profile HUD is refreshed first, so
// that happens on each of these paths.
void Lottery::_handle_treasure_result(const Json& d) {
  m_.login._update_profile_hud();
  const std::string message = strip_unsupported_glyphs(jstr(d, "message"));
  // A reply without "ok" counts as refused.
  if (!jbool(d, "ok", false)) {
    m_.assets.play_sfx("sfx_hit.ogg");
    m_.kit._show_toast(message);
    return;
  }
  const bool en = m_.text_helpers._is_en();
  // The prize name is fixed in the language active now, whereas the pool entries below carry both
  // names and are chosen at each step.
  Prize prize{message, jstr(d, "iconPath"),
              strip_unsupported_glyphs(jstr(d, en ? "itemNameEn" : "itemNameVi")),
              jbool(d, "isRare", false)};
  if (!stage_on_screen()) {
    m_.assets.play_sfx(prize.rare ? "sfx_win.ogg" : "sfx_item_get.ogg");
    m_.kit._show_toast(prize.message);
    return;
  }
  std::vector<Pick> pool;
  for (const Json& e : jarr(d, "roulettePool")) {
    // Entries past the limit are dropped. An empty pool is allowed: the steps then play their
    // sound and leave the picture and name alone.
    if (pool.size() >= MAX_ROULETTE_POOL) break;
    pool.push_back({jstr(e, "iconPath"), strip_unsupported_glyphs(jstr(e, "nameEn")),
                    strip_unsupported_glyphs(jstr(e, "nameVi"))});
  }
  run_roulette(prize, std::move(pool));
}

void Lottery::run_roulette(const Prize& prize, std::vector<Pick> pool) {
  // A newer roulette takes the stage and the flag; an older one still ends with its own sound
  // and toast.
  const uint64_t gen = ++roulette_gen_;
  // Raised before the callbacks are scheduled, so from here until the end of the newest roulette
  // open_treasure_box sends nothing.
  _roulette_animating = true;
  // The callbacks carry their own copies of the handles. If the tab is redrawn meanwhile, this
  // roulette still addresses the widgets it began with and leaves the new ones untouched.
  const Stage stage{lottery_icon_box, lottery_icon_rect, lottery_name_lbl, lottery_sub_lbl};
  if (ui::Label* sub = stage.sub.get())
    sub->set_text(en_vi(m_.text_helpers._is_en(), "Spinning Energy Orb...",
                        "Đang quay vòng năng lượng ZV..."));
  // The step callbacks share one read-only pool through this pointer, so it lives as long as the
  // last of them and is not copied for each step.
  auto picks = std::make_shared<const std::vector<Pick>>(std::move(pool));
  // Every step is timed from the start, so a long frame runs the steps it passed, in order.
  for (int i = 0; i < ROULETTE_STEPS; ++i)
    m_.after(
        roulette_step_time(i),
        [this, gen, stage, picks, i] {
          // The empty test comes first, so roulette_pick is not asked to choose from zero entries.
          // The pointer passed on stays valid during the call, because the callback itself holds
          // the pool.
          roulette_step(gen, stage,
                        picks->empty() ? nullptr : &(*picks)[roulette_pick(i, picks->size())]);
        },
        life_);
  // Timed from the start like the steps. The prize is captured by value, since the caller's object
  // is gone long before the reveal.
  m_.after(
      ROULETTE_END_SEC, [this, gen, stage, prize] { roulette_end(gen, stage, prize); }, life_);
}

void Lottery::roulette_step(uint64_t gen, const Stage& stage, const Pick* pick) {
  ui::TextureRect* icon = stage.icon.get();
  // Leaves before the sound as well: if roulette 2 starts while 1 is turning, the remaining steps
  // of 1 see generation 1 against 2 and do nothing.
  if (gen != roulette_gen_ || !icon) return;
  if (pick) {
    icon->set_texture(m_.kit.ui_texture(pick->icon));
    // The language is read at each step, so a change during the turn shows from the next name on.
    if (ui::Label* name = stage.name.get())
      name->set_text("► " + (m_.text_helpers._is_en() ? pick->name_en : pick->name_vi));
  }
  // Steps closer than 160 ms apart are dropped by play_sfx itself.
  m_.assets.play_sfx("sfx_item_get.ogg");
}

void Lottery::roulette_end(uint64_t gen, const Stage& stage, const Prize& prize) {
  // An older roulette must not lower the flag, or the buttons would send requests while the newer
  // one still turns.
  if (gen == roulette_gen_) {
    // Lowered before the icon is tested, so closing the dialog during a turn does not leave later
    // draws blocked.
    _roulette_animating = false;
    if (ui::TextureRect* icon = stage.icon.get()) {
      // An icon that does not load leaves the frame empty; the name still shows.
      icon->set_texture(m_.kit.ui_texture(prize.icon));
      if (ui::Label* name = stage.name.get()) {
        name->set_text(prize.rare ? "♦ JACKPOT: " + prize.name : "► " + prize.name);
        // Set in both cases, because the label may still be gold from an earlier jackpot. The
        // frame style below is reset for the same reason.
        name->set_font_color(prize.rare ? JACKPOT_GOLD : NAME_CYAN);
      }
      if (ui::Label* sub = stage.sub.get()) sub->set_text(prize.message);
      if (ui::PanelContainer* box = stage.box.get())
        box->set_style(prize.rare ? m_.kit._make_panel_style(AMBER_FILL, JACKPOT_EDGE, 14, 6, 6)
                                  : m_.kit._make_panel_style(ICON_FILL, CYAN_EDGE, 14, 6, 6));
    }
  }
  // Outside both tests, so the player hears and reads the result even if the stage has gone or a
  // newer roulette has taken over.
  m_.assets.play_sfx(prize.rare ? "sfx_win.ogg" : "sfx_item_get.ogg");
  m_.kit._show_toast(prize.message);
}

}  // namespace zv
