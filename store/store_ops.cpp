// The store's rows of the op table: the profile and garage syncs.
// Each refreshes the header and redraws the store dialog that is open.
#include <string>

#include "core/asset_mgr.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/text_filter.h"
#include "core/widget_kit.h"
#include "events/events_modals.h"
#include "events/rookie_event.h"
#include "events/topup_events.h"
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
  if (kind == ROOKIE_MODAL.name) return m_.rookie_event._open_rookie_modal();
  if (kind == TOPUP_EVENTS_MODAL.name)
    return m_.topup_events._open_topup_events_modal(m_.topup_events._active_topup_tab);
  if (kind == FUBEN_MODAL.name) return m_.trials._open_boss_modal(m_.trials._boss_modal_tab);
  if (kind == QUICK_TOPUP_MODAL.name) return m_.topup._open_quick_topup_modal();
}

}  // namespace zv
