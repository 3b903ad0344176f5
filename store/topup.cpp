// The quick top-up grid, the pack hand-over to the page or the portal, and the credit toast.
#include "store/topup.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "events/events_modals.h"
#include "events/topup_events.h"
#include "store/store.h"
#include "store/store_modals.h"
#include "store/store_rules.h"

namespace zv {
namespace {

// This id and the next serve only to look up the names in the Vietnamese first top-up line; a
// record without a name falls back to the text given there.
constexpr int64_t FIRST_TOPUP_KART = 11371;  // the featured A-grade kart of the first top-up
constexpr int64_t FIRST_TOPUP_PET = 14336;
constexpr const char* GEM_ICON = "assets/ui/pro_icons/ic_gem.png";
constexpr const char* BADGE_2X = "assets/ui/pro_icons/badge_2x.png";
constexpr Color INFO_YELLOW{1.0f, 0.90f, 0.40f, 1.0f};
constexpr Color COUPON_YELLOW{1.0f, 0.88f, 0.30f, 1.0f};
constexpr Color BONUS_GREEN{0.40f, 0.96f, 0.56f, 1.0f};

}  // namespace

// The registered handler captures this object by pointer, so it must stay at its address for as
// long as the op table can call it.
TopUp::TopUp(Main& m) : m_(m) { _register_ops(); }

void TopUp::_register_ops() {
  m_.ops.add("S2C_PAYMENT_CREDITED", "topup",
             [this](const Json& d) { _handle_payment_credited(d); });
}

// Returns true when the caller must stop. Both public entries ask it first, so the sheet stays
// shut even when it is called without going through the grid.
bool TopUp::payments_off_toast() {
  if (Main::PAYMENTS_ENABLED) return false;
  m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Top-up is currently disabled.",
                           "Tính năng thanh toán đang tạm đóng."));
  return true;
}

// Draws the whole dialog anew from the profile as it is now. Nothing on the cards updates itself
// later, so a change in the first top-up state shows at the next opening.
void TopUp::_open_quick_topup_modal() {
  if (payments_off_toast()) return;
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(en_vi(en, "♦ IN-GAME TOP-UP • INSTANT COUPONS",
                              "♦ NẠP XU NHANH TRONG GAME • THẺ CÀO TỰ ĐỘNG"),
                        QUICK_TOPUP_MODAL);
  // Fetched after _clear_modal, which prepares the dialog; without a body there is nothing to draw
  // into.
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  // A missing events record or flag reads as false, so such a profile gets the first top-up texts
  // and badges.
  const bool first_done = jbool(jobj(m_.net.profile, "events"), "firstTopupUnlocked", false);

  std::string info;
  // English has a single text, so here the first top-up state makes a difference in Vietnamese
  // only.
  if (en) {
    info =
        "♦ Tap any pack below to open instant in-game checkout (Zero app exit, instant Coupon "
        "credit!).";
  } else if (!first_done) {
    info = "♦ NẠP ĐẦU TẶNG QUÀ SIÊU KHỦNG: siêu xe hạng A " +
           jstr(m_.assets.find_kart(FIRST_TOPUP_KART), "nameVi", "Phượng Hoàng Lửa") +
           " + thú cưng " + jstr(m_.assets.find_pet(FIRST_TOPUP_PET), "nameVi", "Cáo Lửa") +
           "! Chạm một gói bên dưới để nạp bằng thẻ cào tự động Viettel, Vina, Mobi, Zorvik Card "
           "ngay trong game.";
  } else {
    info =
        "♦ Nạp thẻ cào tự động 24/7: Viettel, Vina, Mobi, Zorvik Card và thẻ Visa quốc tế, mở "
        "trực tiếp ngay trong game.";
  }
  auto* header = body->add<ui::HBoxContainer>({.separation = 12});
  m_.set_widget("topup_info_lbl", header->add<ui::Label>({.text = info,
                                                          .size = 14,
                                                          .color = INFO_YELLOW,
                                                          .v_align = ui::VAlign::center,
                                                          .autowrap = true,
                                                          .h_flags = ui::SIZE_EXPAND_FILL}));
  auto rebates =
      m_.kit._make_btn(en_vi(en, "♦ REBATES", "♦ QUÀ TÍCH NẠP"), {0.52f, 0.22f, 0.80f, 1.0f}, 140);
  rebates->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  // Opens the events dialog on its "first" tab, whatever tab was last in use there.
  rebates->pressed.connect([this] { m_.topup_events._open_topup_events_modal("first"); });
  m_.set_widget("btn_topup_rebates", header->add_child(std::move(rebates)));

  // Done before any new card is registered. The badge keys need it most: once the first top-up is
  // done they aren't set again, and an old entry would otherwise remain.
  row_keys_.forget();
  CardGrid grid = m_.kit.make_card_grid(3, 12, false);
  // The body takes over the root here, while grid.grid is still used below to add the cards.
  body->add_child(std::move(grid.root));
  // Both pictures are fetched once for all six cards. If one can't be had, the cards are drawn
  // without it.
  ui::TextureRef gem = m_.kit.ui_texture(GEM_ICON);
  ui::TextureRef badge = m_.kit.ui_texture(BADGE_2X);
  for (const TopupPack& pack : topup_packs()) {
    // An owned copy, used both to build the widget keys and as the value the button's handler
    // keeps.
    const std::string id = pack.id;
    auto* card = grid.grid->add<ui::PanelContainer>(
        {.style = pack.hot ? m_.kit._make_panel_style({0.26f, 0.08f, 0.40f, 0.96f},
                                                      {1.0f, 0.80f, 0.22f, 1.0f}, 14, 12, 10)
                           : m_.kit._make_panel_style({0.05f, 0.12f, 0.28f, 0.94f},
                                                      {0.45f, 0.75f, 1.0f, 1.0f}, 14, 12, 10),
         .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set("topup_card_" + id, card);
    auto* col = card->add<ui::VBoxContainer>({.separation = 6});
    // The minimum height of 44 holds the row open even when no icon is added, so the texts below
    // stay level from card to card.
    auto* icons = col->add<ui::HBoxContainer>(
        {.separation = 6, .alignment = ui::BoxAlign::center, .min_size = {0, 44}});
    if (gem.valid())
      icons->add<ui::TextureRect>({.texture = gem,
                                   .stretch = ui::StretchMode::keep_aspect_centered,
                                   .expand = true,
                                   .min_size = {44, 44}});
    // The doubling badge belongs to the first top-up, so after it topup_badge_ keys don't exist
    // and code that looks for them must expect that.
    if (!first_done && badge.valid())
      row_keys_.set("topup_badge_" + id,
                    icons->add<ui::TextureRect>({.texture = badge,
                                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                                 .expand = true,
                                                 .min_size = {40, 40}}));
    row_keys_.set("topup_coupons_" + id, col->add<ui::Label>({.text = pack.coupons,
                                                              .size = 18,
                                                              .color = COUPON_YELLOW,
                                                              .bold = true,
                                                              .h_align = ui::HAlign::center}));
    // This choice and the badge above depend on the same flag, so the text and the picture agree.
    row_keys_.set("topup_bonus_" + id,
                  col->add<ui::Label>({.text = first_done ? pack.bonus_after : pack.bonus_first,
                                       .size = 13,
                                       .color = BONUS_GREEN,
                                       .h_align = ui::HAlign::center}));
    // The price is display text only. What a press passes on is the pack id, never an amount.
    auto buy = m_.kit._make_btn(std::string("► ") + (en ? pack.price_en : pack.price_vi),
                                pack.hot ? Color{0.95f, 0.52f, 0.08f, 1.0f} : palette::ACTION, 140,
                                40, 15);
    buy->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
    // The id is captured by value because the press comes long after the loop variable is gone.
    buy->pressed.connect([this, id] { _open_in_game_topup_sheet(id); });
    row_keys_.set("btn_topup_" + id, col->add_child(std::move(buy)));
  }
}

// Reads the username and the language at the moment of the press, so a card drawn earlier still
// hands over current values.
void TopUp::_open_in_game_topup_sheet(const std::string& pack_id) {
  if (payments_off_toast()) return;
  const std::string username = jstr(m_.net.profile, "username");
  // Having a host settles the route: the return below applies whether or not the page offers the
  // function, so the portal is never opened from within a page.
  if (m_.host) {
    // The arguments travel as JSON values, so the username reaches the sheet exactly.
    if (m_.host->has_function("__openTopupSheet"))
      m_.host->call("__openTopupSheet",
                    Json::array({pack_id, username, en_vi(m_.text_helpers._is_en(), "en", "vi")}));
    return;
  }
  // The id is joined as it stands, so pack ids must keep to characters that need no escaping in a
  // URL, as those of the table do.
  m_.net.open_portal_url("/topup?pack=" + pack_id);
}

// Announces the credit without writing to the profile. The amount in the toast comes from the
// message, and a message without addedCoupons shows +0.
void TopUp::_handle_payment_credited(const Json& d) {
  m_.assets.play_sfx("sfx_win.ogg");
  m_.login._update_profile_hud();
  m_.kit._show_toast(
      "♦ +" + std::to_string(jint(d, "addedCoupons", 0)) +
      en_vi(m_.text_helpers._is_en(), " CP CREDITED!", " XU ĐÃ CỘNG VÀO TÀI KHOẢN!"));
  // Redraws the events dialog only if it is already showing, so a credit never opens it over
  // something else. Passing the active tab back keeps the player where they were.
  if (m_.modal.shows(TOPUP_EVENTS_MODAL))
    m_.topup_events._open_topup_events_modal(m_.topup_events._active_topup_tab);
}

}  // namespace zv
