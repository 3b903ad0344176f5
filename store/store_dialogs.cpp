// The store's dialog openers as the dispatcher and the kit call them. Each opens the one modal
// window with its kind and keeps the tab it re-opens on; the store screens fill the bodies.
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "store/store.h"
#include "store/store_modals.h"

namespace zv {

namespace {
constexpr const char* TOPUP_PACKS[] = {"pack_20k",  "pack_50k",  "pack_100k",
                                       "pack_200k", "pack_500k", "pack_1m"};
}  // namespace

bool Store::payments_off_toast() {
  if (Main::PAYMENTS_ENABLED) return false;
  m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Top-up is currently disabled.",
                           "Tính năng thanh toán đang tạm đóng."));
  return true;
}

void Store::_open_garage_modal(const std::string& tab) {
  if (!tab.empty()) _active_garage_tab = tab;
  m_.modal._clear_modal(m_.i18n.t("garage_title"), GARAGE_MODAL);
}

void Store::_open_shop_modal(const std::string& tab) {
  if (!tab.empty()) _active_shop_tab = tab;
  m_.modal._clear_modal(m_.i18n.t("shop_title"), SHOP_MODAL);
}

void Store::_open_refit_modal() { m_.modal._clear_modal(m_.i18n.t("refit_title"), REFIT_MODAL); }

void Store::_open_rookie_modal() {
  m_.modal._clear_modal(m_.i18n.t("rookie_modal_title"), ROOKIE_MODAL);
}

void Store::_open_vip_modal() { m_.modal._clear_modal(m_.i18n.t("vip_modal_title"), VIP_MODAL); }

void Store::_open_topup_events_modal(const std::string& focus_tab) {
  if (payments_off_toast()) return;
  _active_topup_tab = focus_tab == "cumul" ? "cumul" : "first";
  m_.modal._clear_modal(m_.i18n.t("topup_events_title"), TOPUP_EVENTS_MODAL);
}

void Store::_open_quick_topup_modal() {
  if (payments_off_toast()) return;
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(en_vi(en, "♦ QUICK TOP-UP", "♦ NẠP NHANH"), QUICK_TOPUP_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_modal_line(*body, en_vi(en, "Pick a coupon pack: coupons are credited as soon as you pay.",
                              "Chọn gói Xu: Xu được cộng ngay khi thanh toán xong."));
  ui::HBoxContainer* events = add_modal_button_row(*body);
  events->add_child(m_.kit._make_btn(en_vi(en, "♦ TOP-UP EVENTS", "♦ SỰ KIỆN NẠP")))
      ->pressed.connect([this] { _open_topup_events_modal(); });
  auto* grid = body->add<ui::GridContainer>();
  grid->set_columns(3);
  grid->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  for (const char* pack : TOPUP_PACKS) {
    auto* buy = grid->add_child(m_.kit._make_btn(pack, palette::OFFER, 140, 42));
    buy->pressed.connect([this, id = std::string(pack)] { _open_in_game_topup_sheet(id); });
  }
}

void Store::_open_in_game_topup_sheet(const std::string& pack_id) {
  if (payments_off_toast()) return;
  if (m_.host) {
    if (m_.host->has_function("__openTopupSheet"))
      m_.host->call("__openTopupSheet", Json::array({pack_id, jstr(m_.net.profile, "username"),
                                                     en_vi(m_.text_helpers._is_en(), "en", "vi")}));
    return;
  }
  m_.net.open_portal_url("/topup?pack=" + pack_id);
}

}  // namespace zv
