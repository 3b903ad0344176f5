// The VIP view: the status strip and its daily button, the plan cards, the footer, the purchases
// that read the coupons at the press, and the VIP row of the op table.
#include "store/vip.h"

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
#include "store/shop.h"
#include "store/store_modals.h"
#include "store/topup.h"
#include "store/vip_rules.h"

namespace zv {
namespace {

constexpr const char* CROWN_ICON = "assets/ui/pro_icons/ic_vip_crown.png";
constexpr const char* GEM_ICON = "assets/ui/pro_icons/ic_gem.png";
constexpr const char* CTA_GOLD = "assets/ui/apple_art/btn_cta_gold.jpg";
constexpr Color STRIP_FILL{0.10f, 0.06f, 0.22f, 0.95f};
constexpr Color TITLE_GOLD{1.0f, 0.86f, 0.30f, 1.0f};
constexpr Color PERKS_GREEN{0.45f, 0.96f, 0.65f, 1.0f};
constexpr Color CLAIM_GREEN{0.18f, 0.72f, 0.36f, 1.0f};
constexpr Color DARK_BLUE_BTN{0.10f, 0.18f, 0.36f, 1.0f};
constexpr Color BUY_BLUE{0.10f, 0.56f, 0.95f, 1.0f};
constexpr Color BUY_ORANGE{0.95f, 0.56f, 0.10f, 1.0f};
constexpr Color TIER_VIOLET{0.52f, 0.26f, 0.86f, 1.0f};
constexpr Color TOPUP_FILL{0.95f, 0.52f, 0.08f, 1.0f};
constexpr Color LINE_TEXT{0.86f, 0.92f, 1.0f, 1.0f};

}  // namespace

// The op handler captures this object, so it has to stay at the same address and outlive any call
// made through the table.
Vip::Vip(Main& m) : m_(m) { register_ops(); }

void Vip::register_ops() {
  m_.ops.add("S2C_VIP_RESULT", "vip", [this](const Json& d) { _handle_vip_result(d); });
}

// The window is cleared and given its VIP kind first, because the drawing below only appends to
// the body it finds.
void Vip::_open_vip_modal() {
  m_.modal._clear_modal(m_.i18n.t("vip_modal_title"), VIP_MODAL);
  _render_vip_cards_into_modal();
}

// Draws from the profile as it stands now and does not empty the body, so a caller that redraws
// must clear it first or the view appears twice.
void Vip::_render_vip_cards_into_modal() {
  // Card keys are numbered by position, so the old ones go before a new drawing; a shorter catalog
  // would otherwise leave keys for cards that no longer exist.
  row_keys_.forget();
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  add_status_strip(*body, en);
  CardGrid grid = m_.kit.make_card_grid(3, 12, false);
  m_.set_widget("vip_plan_grid", grid.grid.get());
  // The list lives only for this call. Cards are filled in while the grid is still held here, then
  // the root that carries it is handed over to the body.
  const std::vector<VipPlanView> plans = vip_plans(m_.net.profile);
  for (size_t i = 0; i < plans.size(); ++i) add_plan_card(*grid.grid, plans[i], i, en);
  body->add_child(std::move(grid.root));
  add_footer(*body, en);
}

// Title, perks and daily button all read the same profile, so they agree with each other until the
// next drawing.
void Vip::add_status_strip(ui::VBoxContainer& body, bool en) {
  const Json& profile = m_.net.profile;
  auto* strip = body.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(STRIP_FILL, palette::GOLD_EDGE, 14, 14, 8)});
  m_.set_widget("vip_strip", strip);
  auto* row = strip->add<ui::HBoxContainer>({.separation = 12});
  row->add<ui::TextureRect>({.texture = m_.kit.ui_texture(CROWN_ICON),
                             .stretch = ui::StretchMode::keep_aspect_centered,
                             .expand = true,
                             .min_size = {48, 48}});
  auto* lines = row->add<ui::VBoxContainer>(
      {.separation = 4, .alignment = ui::BoxAlign::center, .h_flags = ui::SIZE_EXPAND_FILL});
  m_.set_widget("vip_status_title", lines->add<ui::Label>({.text = vip_status_title(profile, en),
                                                           .size = 17,
                                                           .color = TITLE_GOLD,
                                                           .bold = true,
                                                           .clip_text = true}));
  m_.set_widget("vip_status_perks",
                lines->add<ui::Label>(
                    {.text = vip_status_perks(profile, en), .size = 14, .color = PERKS_GREEN}));
  // The daily button's label and action are fixed as the view is drawn.
  const VipDaily state = vip_daily_state(profile);
  // Each case must create the button, since it is used right after the switch; a new VipDaily
  // value needs its own case here.
  std::unique_ptr<ui::Button> daily;
  switch (state) {
    case VipDaily::claim:
      daily = m_.kit._make_btn(en_vi(en, "► CLAIM DAILY", "► NHẬN LƯƠNG"), CLAIM_GREEN, 150, 40);
      // The press sends an empty record and leaves the button as it is; its label changes when the
      // view is drawn again.
      daily->pressed.connect([this] { m_.net.send_op("C2S_VIP_CLAIM_DAILY", Json::object()); });
      break;
    case VipDaily::claimed:
      daily = m_.kit._make_btn(en_vi(en, "CLAIMED", "ĐÃ NHẬN"), DARK_BLUE_BTN, 150, 40);
      // The language is asked for again at the press, so the toast follows the current setting
      // even if the label was drawn in another one.
      daily->pressed.connect([this] {
        m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Today's VIP stipend already claimed!",
                                 "Hôm nay bạn đã nhận lương VIP rồi! Quay lại ngày mai nhé."));
      });
      break;
    case VipDaily::activate:
      daily =
          m_.kit._make_btn(en_vi(en, "ACTIVATE BELOW", "MỞ THẺ BÊN DƯỚI"), DARK_BLUE_BTN, 150, 40);
      daily->pressed.connect([this] {
        m_.kit._show_toast(
            en_vi(m_.text_helpers._is_en(), "Pick a VIP Pass below to unlock daily Coupons!",
                  "Chọn 1 gói Thẻ VIP bên dưới để kích hoạt nhận lương Xu mỗi ngày!"));
      });
      break;
  }
  daily->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  // The button is configured before it is moved into the row; after the move the local pointer no
  // longer owns it, so the key is set from what add_child returns.
  m_.set_widget("btn_vip_daily", row->add_child(std::move(daily)));
}

void Vip::add_plan_card(ui::GridContainer& grid, const VipPlanView& plan, size_t index, bool en) {
  const VipPlanLook look = vip_plan_look(plan, en);
  // Keys come from the position and not the plan id, so two plans with the same id keep separate
  // keys. The first card is "vip_plan_0" and its button "vip_plan_0_buy".
  const std::string key = "vip_plan_" + std::to_string(index);
  auto* card = grid.add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(look.fill, look.border, 16, 12, 10),
       .h_flags = ui::SIZE_EXPAND_FILL});
  row_keys_.set(key, card);
  auto* col = card->add<ui::VBoxContainer>({.separation = 6});
  row_keys_.set(key + "_caption", col->add<ui::Label>({.text = look.caption,
                                                       .size = 16,
                                                       .color = look.caption_color,
                                                       .bold = true,
                                                       .h_align = ui::HAlign::center,
                                                       .clip_text = true}));
  row_keys_.set(key + "_icon",
                col->add<ui::TextureRect>({.texture = m_.kit.ui_texture(look.icon),
                                           .stretch = ui::StretchMode::keep_aspect_centered,
                                           .expand = true,
                                           .min_size = {0, 72}}));
  row_keys_.set(key + "_coupons", col->add<ui::Label>({.text = vip_coupon_line(plan, en),
                                                       .size = 14,
                                                       .color = LINE_TEXT,
                                                       .h_align = ui::HAlign::center}));
  row_keys_.set(key + "_bonus", col->add<ui::Label>({.text = vip_bonus_line(plan, en),
                                                     .size = 14,
                                                     .color = PERKS_GREEN,
                                                     .h_align = ui::HAlign::center}));
  auto buy = m_.kit._make_btn("► " + fmt_num(plan.coupon_cost) + en_vi(en, " CP", " Xu"),
                              look.gold_cta ? BUY_ORANGE : BUY_BLUE, 140, 40, 15);
  // The images replace the look of the normal, hover and pressed states. The tints multiply the
  // picture, so factors above 1 brighten it and those below 1 darken it.
  if (look.gold_cta) {
    // The gold call-to-action image, brighter when pointed at and darker when pressed.
    buy->set_style(ui::ButtonState::normal, m_.kit._make_tex_btn_style(CTA_GOLD));
    buy->set_style(ui::ButtonState::hover,
                   m_.kit._make_tex_btn_style(CTA_GOLD, {1.14f, 1.12f, 1.06f, 1}));
    buy->set_style(ui::ButtonState::pressed,
                   m_.kit._make_tex_btn_style(CTA_GOLD, {0.84f, 0.80f, 0.72f, 1}));
  }
  ui::TextureRef gem = m_.kit.ui_texture(GEM_ICON);
  // The gem is optional: without a valid texture the button keeps its price text alone.
  if (gem.valid()) {
    buy->set_icon(gem);
    buy->set_expand_icon(true);
  }
  buy->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
  // The plan is captured by value because the vector it came from is gone by the time the button
  // can be pressed.
  buy->pressed.connect([this, plan] { buy_plan(plan); });
  row_keys_.set(key + "_buy", col->add_child(std::move(buy)));
}

void Vip::add_footer(ui::VBoxContainer& body, bool en) {
  auto* row = body.add<ui::HBoxContainer>({.separation = 12, .alignment = ui::BoxAlign::center});
  auto tier = m_.kit._make_btn(en_vi(en, "+1 VIP TIER (300 CP)", "+1 BẬC VIP (300 XU)"),
                               TIER_VIOLET, 200, 40);
  tier->pressed.connect([this] { buy_tier(); });
  m_.set_widget("btn_vip_tier", row->add_child(std::move(tier)));
  // The tier button is added before this check, so it stays in the footer when payments are off;
  // only the top-up button is left out.
  if (!Main::PAYMENTS_ENABLED) return;
  auto topup = m_.kit._make_btn(en_vi(en, "+ TOP UP CP", "+ NẠP XU"), TOPUP_FILL, 150, 40);
  topup->pressed.connect([this] { m_.topup._open_quick_topup_modal(); });
  m_.set_widget("btn_vip_topup", row->add_child(std::move(topup)));
}

// Nothing is deducted here: the balance check decides between the request and the top-up, and the
// profile is left untouched.
void Vip::buy_plan(const VipPlanView& plan) {
  // Missing coupons count as 0, and an exact balance is enough: 490 coupons pass for a plan of
  // 490, while 489 lead to the toast and the top-up.
  if (jint(m_.net.profile, "coupons", 0) < plan.coupon_cost) {
    const std::string need = fmt_num(plan.coupon_cost);
    m_.kit._show_toast(m_.text_helpers._is_en() ? "Need " + need + " CP — opening Top-Up!"
                                                : "Cần " + need + " Xu để mở — đang mở Nạp Xu!");
    m_.topup._open_quick_topup_modal();
    return;
  }
  m_.net.send_op("C2S_VIP_BUY_PLAN", {{"planId", plan.id}});
}

// The price is also written out as 300 in the footer label and in both toast texts, so a change to
// VIP_TIER_STEP_COUPONS must be carried into them too.
void Vip::buy_tier() {
  if (jint(m_.net.profile, "coupons", 0) < VIP_TIER_STEP_COUPONS) {
    m_.kit._show_toast(
        en_vi(m_.text_helpers._is_en(), "Need 300 CP!", "Cần 300 Xu để lên bậc VIP!"));
    m_.topup._open_quick_topup_modal();
    return;
  }
  // The tier step goes through the shop's purchase op with a fixed item id and names its currency,
  // unlike a plan, which has its own op and sends just the plan id.
  m_.net.send_op("C2S_SHOP_BUY", {{"itemType", "vip"}, {"itemId", 99999}, {"payWith", "coupons"}});
}

// The ok flag chooses the sound and nothing else; a missing flag counts as failure. Toast, header
// and redraw follow for refusals as well as successes.
void Vip::_handle_vip_result(const Json& d) {
  m_.assets.play_sfx(jbool(d, "ok", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
  m_.login._update_profile_hud();
  // A result can arrive after the player has closed the window; it then stays closed, with the
  // toast and header already updated.
  if (!m_.modal.is_open()) return;
  // The shop shows the same cards in its VIP tab, so it is reopened there and the player is not
  // moved to another dialog. Either route draws the view anew, which is what refreshes the daily
  // button and status lines.
  if (m_.modal._active_modal_kind == SHOP_MODAL.name) return m_.shop._open_shop_modal("vip");
  _open_vip_modal();
}

}  // namespace zv
