// The store's dialog openers that the later store dialogs fill: the rookie gifts and the top-up
// events. Each opens the one modal window with its kind and keeps the tab it re-opens on.
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "store/store.h"
#include "store/store_modals.h"

namespace zv {

void Store::_open_rookie_modal() {
  m_.modal._clear_modal(m_.i18n.t("rookie_modal_title"), ROOKIE_MODAL);
}

void Store::_open_topup_events_modal(const std::string& focus_tab) {
  if (!Main::PAYMENTS_ENABLED) {
    m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Top-up events are currently disabled.",
                             "Sự kiện nạp tiền đang tạm đóng."));
    return;
  }
  _active_topup_tab = focus_tab == "cumul" ? "cumul" : "first";
  m_.modal._clear_modal(m_.i18n.t("topup_events_title"), TOPUP_EVENTS_MODAL);
}

}  // namespace zv
