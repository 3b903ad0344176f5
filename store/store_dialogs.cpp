// The store's dialog openers that the later store dialogs fill: tuning, VIP plans and the shop's
// lottery and VIP tabs. Each opens the one modal window with its
// kind and keeps the tab it re-opens on.
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "store/store.h"
#include "store/store_modals.h"

namespace zv {

void Store::_open_refit_modal() { m_.modal._clear_modal(m_.i18n.t("refit_title"), REFIT_MODAL); }

void Store::_open_vip_modal() { m_.modal._clear_modal(m_.i18n.t("vip_modal_title"), VIP_MODAL); }

// The lottery and the VIP plans draw below the shop's tab row once their dialogs are built.
void Store::_render_lottery_into_modal() {}

void Store::_render_vip_cards_into_modal() {}

}  // namespace zv
