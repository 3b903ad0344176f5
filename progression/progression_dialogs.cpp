// Progression's dialogs and views as the dispatcher calls them: the clan view, auction rows and
// trade sessions, trials, the tutorial entry. Each draws only into what exists; the progression
// screens fill the bodies.
#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "progression/progression.h"
#include "progression/progression_modals.h"

namespace zv {

void Progression::_render_clan_view(const Json&) {
  // The clan dialog draws its view here once it exists; with no dialog open, nothing is drawn.
  if (!m_.modal.is_open()) return;
}

void Progression::_render_auction_rows(const Json& auctions) {
  auto* box = m_.find_widget<ui::VBoxContainer>("auction_vbox");
  if (!box) return;
  box->queue_free_children();
  for (const Json& a : auctions)
    if (a.is_object())
      add_modal_line(*box, strip_unsupported_glyphs(m_.i18n.item_name(a)), 15, false);
}

void Progression::_handle_trade_state(const Json& d) {
  const std::string status = jstr(d, "status");
  const std::string msg = strip_unsupported_glyphs(jstr(d, "message"));
  if (status == "error") return m_.kit._show_toast(msg);
  if (status == "cancelled" || status == "completed") {
    m_.kit._show_toast(msg);
    m_.modal.close();
    return;
  }
  _trade_state = d;
  m_.modal._clear_modal(m_.i18n.t("trade_title"));
}

void Progression::_open_boss_modal(const std::string& tab) {
  if (tab == "license" || tab == "fuben") _boss_modal_tab = tab;
  m_.modal._clear_modal(m_.i18n.t("boss_title"), FUBEN_MODAL);
}

void Progression::_open_clan_modal() { m_.modal._clear_modal(m_.i18n.t("clan_title")); }

void Progression::_open_trade_auction_modal() {
  m_.modal._clear_modal(m_.i18n.t("trade_title"), TRADE_AUCTION_MODAL);
}

void Progression::_share_url_native(const std::string& link, const std::string& title) {
  if (m_.host) {
    if (m_.host->has_function("__ZV_SHARE_LINK__"))
      m_.host->call("__ZV_SHARE_LINK__", Json::array({link, title}));
  } else {
    m_.window.clipboard_set(link);
  }
  m_.kit._show_toast(
      en_vi(m_.text_helpers._is_en(), "♦ Link copied/shared: ", "♦ Đã sao chép/chia sẻ link: ") +
      link);
}

void Progression::_open_tutorial_welcome_modal() {
  if (m_.screens.ui_state == UiState::racing) return;
  m_.shell._mark_guide_seen();
  m_.modal.close();
  m_.net.send_op("C2S_TUTORIAL_START", Json::object());
}

}  // namespace zv
