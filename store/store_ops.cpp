// The store's rows of the op table: profile and garage syncs, tuning, event gift, VIP and
// treasure results. Each refreshes the header and redraws the store dialog that is open.
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "presentation/showroom.h"
#include "progression/progression_modals.h"
#include "progression/trials.h"
#include "store/garage.h"
#include "store/shop.h"
#include "store/store.h"
#include "store/store_modals.h"
#include "store/topup.h"

namespace zv {

void Store::_register_ops() {
  auto row = [this](const char* op, OpHandler fn) { m_.ops.add(op, "store", std::move(fn)); };
  row("S2C_PROFILE_SYNC", [this](const Json& d) { _handle_profile_sync(d, false); });
  row("S2C_GARAGE_SYNC", [this](const Json& d) { _handle_profile_sync(d, true); });
  row("S2C_REFIT_RESULT", [this](const Json& d) { _handle_refit_result(d); });
  row("S2C_EVENT_GIFT_RESULT", [this](const Json& d) { _handle_event_gift_result(d); });
  row("S2C_VIP_RESULT", [this](const Json& d) { _handle_vip_result(d); });
  row("S2C_TREASURE_RESULT", [this](const Json& d) { _handle_treasure_result(d); });
}

void Store::_handle_profile_sync(const Json& d, bool garage) {
  m_.login._update_profile_hud();
  if (garage) {
    m_.assets.play_sfx("sfx_item_get.ogg");
    const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
    if (!msg.empty()) m_.kit._show_toast("♦ " + msg);
  }
  if (!m_.modal.is_open()) return;
  const std::string& kind = m_.modal._active_modal_kind;
  // The first rule that matches redraws the open dialog from the new profile.
  if (garage && kind == GARAGE_MODAL.name)
    return m_.garage._open_garage_modal(m_.garage.active_garage_tab());
  if (garage && kind == SHOP_MODAL.name) return m_.shop._open_shop_modal(m_.shop.active_shop_tab());
  if (kind == ROOKIE_MODAL.name) return _open_rookie_modal();
  if (kind == TOPUP_EVENTS_MODAL.name) return _open_topup_events_modal(_active_topup_tab);
  if (kind == FUBEN_MODAL.name) return m_.trials._open_boss_modal(m_.trials._boss_modal_tab);
  if (kind == QUICK_TOPUP_MODAL.name) return m_.topup._open_quick_topup_modal();
}

void Store::_handle_refit_result(const Json& d) {
  if (!jbool(d, "ok", false)) {
    m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
    if (jbool(d, "openTopup", false)) m_.topup._open_quick_topup_modal();
    return;
  }
  m_.assets.play_sfx("sfx_win.ogg");
  m_.text_helpers._haptic("heavy");
  // The showroom flashes and spins the tuned kart.
  _refit_flash_timer = 0.85;
  m_.showroom.spin_showroom(5.2f);
  const std::string lvl = std::to_string(jint(d, "newVal", 0));
  m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Tuning +1 -> +", "Độ xe thành công: +") +
                     lvl + "!");
  m_.login._update_profile_hud();
  if (m_.modal.is_open()) _open_refit_modal();
}

void Store::_handle_event_gift_result(const Json& d) {
  m_.assets.play_sfx(jbool(d, "ok", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
  m_.login._update_profile_hud();
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
  if (m_.modal.shows(ROOKIE_MODAL)) return _open_rookie_modal();
  if (m_.modal.shows(TOPUP_EVENTS_MODAL)) return _open_topup_events_modal(_active_topup_tab);
}

void Store::_handle_vip_result(const Json& d) {
  m_.assets.play_sfx(jbool(d, "ok", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
  m_.login._update_profile_hud();
  if (!m_.modal.is_open()) return;
  if (m_.modal._active_modal_kind == SHOP_MODAL.name) return m_.shop._open_shop_modal("vip");
  _open_vip_modal();
}

void Store::_handle_treasure_result(const Json& d) {
  m_.login._update_profile_hud();
  const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
  if (!jbool(d, "ok", false)) {
    m_.assets.play_sfx("sfx_hit.ogg");
    m_.kit._show_toast(msg);
    return;
  }
  m_.assets.play_sfx("sfx_win.ogg");
  m_.kit._show_toast(msg);
}

}  // namespace zv
