// The rookie dialog: the countdown line, seven day cards and the starter pack card; and the one
// answer every event claim gets.
#include "events/rookie_event.h"

#include <string>

#include "core/app_shell.h"
#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "events/event_cards.h"
#include "events/events_modals.h"
#include "events/events_rules.h"
#include "events/topup_events.h"

namespace zv {
namespace {

using namespace event_colors;

// Builds the rookie dialog from the profile's events record and sends its claims and its purchase
// as operations. Opening clears the modal window, then fills the body from top to bottom:
// countdown, day row, pack. A press only sends; the cards change when S2C_EVENT_GIFT_RESULT
// arrives and the handler registered by the constructor opens the dialog again from the current
// profile. That handler also redraws the top-up events dialog, so both depend on it.
constexpr const char* FIRST_TOPUP_ICON = "assets/ui/pro_icons/ic_first_topup.png";
constexpr const char* GOLD_ICON = "assets/ui/pro_icons/ic_gold.png";
// Passed as the last argument of add_icon for the day and pack pictures, next to each one's own
// path.
constexpr const char* GIFT_ICON = "assets/ui/pro_icons/ic_gift_rookie.png";  // no picture
constexpr const char* BADGE_2X = "assets/ui/pro_icons/badge_2x.png";
constexpr Color COUNTDOWN_CYAN{0.55f, 0.92f, 1.0f, 1.0f};
constexpr Color PACK_PURPLE{0.24f, 0.08f, 0.38f, 0.95f};

// The day gifts: the label only shows; the server decides what a claim grants.
struct DayGift {
  const char* icon;  // an item id as text, or a packaged path
  const char* line1_vi;
  const char* line1_en;
  const char* line2_vi;
  const char* line2_en;
};
// Indexed by day - 1, so day 7 is the last entry. The array has a fixed size: if ROOKIE_DAYS grows
// without a new row here, the missing entry holds null pointers, and icon_path must not be given
// one.
constexpr DayGift DAY_GIFTS[ROOKIE_DAYS] = {
    {"11376", "Băng Tinh S (7d)", "Ice Crystal S (7d)", "+Bão Cát B", "+Sandstorm B"},
    {"14314", "Rồng Con", "Baby Dragon", "+20K Vàng", "+20K Gold"},
    {"10038", "Bóng + Kính", "Gear 3D", "+150 Xu", "+150 CP"},
    {"10992", "Viper B", "Viper B", "Độ Sẵn +5!", "Tuned +5!"},
    {FIRST_TOPUP_ICON, "+360 Xu", "+360 CP", "3 Cầu VIP", "3 Orbs"},
    {"10418", "Bộ Đồ 3D VIP", "Pro Outfit", "+30K Vàng", "+30K Gold"},
    {"12258", "SÓI BẠC A (+8)", "Silver Wolf A (+8)", "Vĩnh Viễn!", "Perm!"},
};

struct PackSlot {
  const char* icon;
  const char* label_vi;
  const char* label_en;
};
// The length follows the entries, and the loop in build_pack_card follows the length, so a slot
// can be added here alone.
constexpr PackSlot PACK_SLOTS[] = {
    {"10650", "Mèo Rừng B", "Wildcat B"},
    {"13711", "Pet Cún Vàng", "Golden Pup Pet"},
    {FIRST_TOPUP_ICON, "2 Vé Cầu VIP", "2 Free Orbs"},
    {GOLD_ICON, "+50K Vàng", "+50K Gold"},
};

// A slash marks a full path: "11376" becomes "assets/icons/items/11376.png", while GOLD_ICON has
// slashes and comes back unchanged.
std::string icon_path(const char* icon) {
  const std::string s = icon;
  return s.find('/') == std::string::npos ? "assets/icons/items/" + s + ".png" : s;
}

}  // namespace

// The stored lambda holds this, so the object must stay alive and in place for as long as the
// operation table can call it.
RookieEvent::RookieEvent(Main& m) : m_(m) {
  m_.ops.add("S2C_EVENT_GIFT_RESULT", "rookie_event",
             [this](const Json& d) { _handle_event_gift_result(d); });
}

void RookieEvent::_open_rookie_modal() {
  m_.modal._clear_modal(m_.i18n.t("rookie_modal_title"), ROOKIE_MODAL);
  // Fetched after the window has been cleared for this dialog; with no body the opening ends and
  // nothing is built.
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const Json& events = jobj(m_.net.profile, "events");

  add_label(m_, *body, "♦ " + m_.shell._utc_reset_countdown(), 14, COUNTDOWN_CYAN,
            "rookie_countdown_lbl");
  auto* row = body->add<ui::HBoxContainer>({.separation = 8});
  // Days count from 1 here, in the rules and in the claim operation; only the gift table starts at
  // 0.
  for (int day = 1; day <= ROOKIE_DAYS; ++day) build_day_card(*row, events, day);
  build_pack_card(m_.net.profile);
}

void RookieEvent::build_day_card(ui::Control& row, const Json& events, int day) {
  const bool en = m_.text_helpers._is_en();
  const ClaimState state = rookie_day_state(events, day);
  const bool ready = state == ClaimState::ready;
  const bool last = day == ROOKIE_DAYS;
  const std::string key = "rookie_day_" + std::to_string(day);
  // Ready outranks the last day: a claimable day 7 gets the green border but keeps its brown
  // background, and it turns gold again once claimed.
  const Color border = ready ? READY_GREEN : last ? GOLD : BLUE_EDGE;
  ui::VBoxContainer* col = add_event_card(m_, row, last ? WARM_BROWN : DARK_BLUE, border, key);
  // The column fills the card, so it ignores the mouse to let a press reach the parent, which
  // takes the card click below.
  col->set_mouse_filter(ui::MouseFilter::ignore);

  add_label(m_, *col, std::string(en ? "DAY " : "NGÀY ") + std::to_string(day), 13,
            last || ready ? LABEL_GOLD : LABEL_BLUE, key + "_label");
  const DayGift& g = DAY_GIFTS[day - 1];
  add_icon(m_, *col, icon_path(g.icon), last ? 60 : 56, key + "_icon", GIFT_ICON);
  add_label(m_, *col, en ? g.line1_en : g.line1_vi, 11, WHITE, key + "_gift1");
  add_label(m_, *col, en ? g.line2_en : g.line2_vi, 11, PALE_GOLD, key + "_gift2");

  const char* text = state == ClaimState::claimed ? en_vi(en, "DONE", "ĐÃ NHẬN")
                     : ready                      ? en_vi(en, "CLAIM", "NHẬN")
                                                  : en_vi(en, "LOCK", "KHOÁ");
  // The button and the whole card share this claim. It copies day, because the parameter is gone
  // by the time of a press.
  auto claim = [this, day] { m_.net.send_op("C2S_EVENT_CLAIM_ROOKIE", {{"day", day}}); };
  ui::Button* btn = add_button(m_, *col, text, ready ? READY_FILL : SLATE, ready, claim,
                               key + "_btn", 64, 30, 12);
  btn->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
  // The button has its own enabled flag, but the card click is given none, so this test is what
  // keeps a locked or claimed card from sending a claim.
  if (ready) add_card_click(m_, *col->parent(), claim, key);
}

void RookieEvent::build_pack_card(const Json& profile) {
  // Unlike build_day_card this method is handed no container, so it fetches the body itself and
  // tests it again.
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const bool en = m_.text_helpers._is_en();
  // A record without the flag counts as not bought, so the buy button is shown.
  const bool bought = jbool(jobj(profile, "events"), "rookie19kBought", false);
  ui::VBoxContainer* card = add_event_card(m_, *body, PACK_PURPLE, GOLD, "rookie_pack");
  auto* cols = card->add<ui::HBoxContainer>({.separation = 14, .alignment = ui::BoxAlign::center});

  auto* seal = cols->add<ui::VBoxContainer>({.separation = 2, .alignment = ui::BoxAlign::center});
  add_icon(m_, *seal, BADGE_2X, 64, "rookie_pack_badge");
  add_label(m_, *seal, "-90% VIP", 16, LABEL_GOLD, "rookie_pack_seal");

  auto* slots = cols->add<ui::HBoxContainer>({.separation = 10, .h_flags = ui::SIZE_EXPAND_FILL});
  int i = 0;
  for (const PackSlot& s : PACK_SLOTS) {
    auto* slot = slots->add<ui::VBoxContainer>(
        {.separation = 2, .alignment = ui::BoxAlign::center, .h_flags = ui::SIZE_EXPAND_FILL});
    // Slots are named by position, rookie_pack_slot_0 to rookie_pack_slot_3, so reordering the
    // table moves the names to other gifts.
    const std::string key = "rookie_pack_slot_" + std::to_string(i++);
    add_icon(m_, *slot, icon_path(s.icon), 48, key + "_icon", GIFT_ICON);
    add_label(m_, *slot, en ? s.label_en : s.label_vi, 12, WHITE, key);
  }

  auto* buy_col =
      cols->add<ui::VBoxContainer>({.separation = 6, .alignment = ui::BoxAlign::center});
  // Both branches use the name btn_rookie_buy and just one runs, so the name stands for the pack's
  // button whether it is owned or not. The owned one is disabled and needs no handler.
  if (bought)
    add_button(m_, *buy_col, en_vi(en, "OWNED", "ĐÃ MỞ"), SLATE, false, {}, "btn_rookie_buy", 170);
  else
    add_button(
        m_, *buy_col, en_vi(en, "$0.99 FLASH (190 CP)", "MỞ NGAY (190 XU)"), ORANGE, true,
        [this] { m_.net.send_op("C2S_EVENT_BUY_ROOKIE_19K", Json::object()); }, "btn_rookie_buy",
        170);
  // The top-up link only where it can help: the pack unbought and the coupons short.
  if (event_topup_buttons(profile, Net::IS_STORE_BUILD).rookie_link)
    add_button(
        m_, *buy_col, en_vi(en, "► Top Up", "► Nạp Xu"), LINK_BLUE, true,
        [this] { m_.net.open_portal_url("/topup"); }, "btn_rookie_topup", 120, 30);
}

void RookieEvent::_handle_event_gift_result(const Json& d) {
  // An answer without "ok" counts as a failure and plays the hit sound.
  m_.assets.play_sfx(jbool(d, "ok", false) ? "sfx_win.ogg" : "sfx_hit.ogg");
  m_.login._update_profile_hud();
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
  // The redraw happens on failure too, which brings the cards back in line with the profile. With
  // neither event dialog open, the answer ends at the toast.
  if (m_.modal.shows(ROOKIE_MODAL)) return _open_rookie_modal();
  // Passing the stored focus keeps the same card highlighted through the redraw.
  if (m_.modal.shows(TOPUP_EVENTS_MODAL))
    return m_.topup_events._open_topup_events_modal(m_.topup_events._active_topup_tab);
}

}  // namespace zv
