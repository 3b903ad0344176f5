// The top-up events dialog: its payments test, its focus, the first top-up card and the
// cumulative card; the growth fund and the season pass follow from growth_pass.cpp.
#include "events/topup_events.h"

#include <algorithm>

#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "events/event_cards.h"
#include "events/events_modals.h"
#include "events/events_rules.h"
#include "events/growth_pass.h"
#include "store/topup.h"

namespace zv {
namespace {

using namespace event_colors;

// Fills the modal window with the first top-up card, the cumulative card and the two cards of
// GrowthPass, drawn from the profile through events_rules. Every opening builds the cards anew, so
// a redraw is just another call with the stored focus. Claims leave through send_op, and the
// top-up buttons of the two upper cards open the quick top-up dialog; neither alters a card in
// place. The focus in _active_topup_tab is the only thing this class remembers between openings.
constexpr int64_t FEATURED_KART = 11371;  // the first top-up's A-grade kart
constexpr int64_t FEATURED_PET = 14336;
constexpr const char* BADGE_2X = "assets/ui/pro_icons/badge_2x.png";
constexpr Color FIRST_PURPLE{0.22f, 0.07f, 0.36f, 0.95f};
constexpr Color CUMUL_BLUE{0.04f, 0.09f, 0.22f, 0.95f};
constexpr Color TOTAL_CYAN{0.40f, 0.92f, 1.0f, 1.0f};
constexpr Color CLAIMED_GREY_BLUE{0.55f, 0.62f, 0.74f, 1.0f};
constexpr Color CLAIMED_EDGE{0.50f, 0.52f, 0.56f, 1.0f};
constexpr Color WAITING_AMBER{0.95f, 0.68f, 0.20f, 1.0f};

struct FirstDay {
  const char* label_vi;
  const char* label_en;
};
// Indexed by day - 1. These labels are fixed text, while the picture above each comes from
// first_topup_day_item, so a changed gift has to be changed in both places.
constexpr FirstDay FIRST_DAYS[FIRST_TOPUP_DAYS] = {
    {"N1 • Phượng Hoàng +10", "D1 • Phoenix +10"},
    {"N2 • Cáo Lửa +50K", "D2 • Fire Fox +50K"},
    {"N3 • Kính +600 Xu", "D3 • Gear +600 CP"},
};

}  // namespace

// Each border is decided alone by an exact match: "cumul" gives a dim amber first card and a
// bright cyan second one.
TopupCardBorders topup_card_borders(const std::string& focus_tab) {
  const Color bright_gold{1.0f, 0.86f, 0.20f, 1.0f}, dim_amber{0.62f, 0.44f, 0.16f, 1.0f};
  const Color bright_cyan{0.30f, 0.95f, 1.0f, 1.0f}, soft_blue{0.28f, 0.45f, 0.75f, 1.0f};
  return {focus_tab == "first" ? bright_gold : dim_amber,
          focus_tab == "cumul" ? bright_cyan : soft_blue};
}

TopUpEvents::TopUpEvents(Main& m) : m_(m) {}

void TopUpEvents::_open_topup_events_modal(const std::string& focus_tab) {
  // This test has to come first. Placed after the next two steps, it would store a focus and clear
  // the window for a dialog that is then never filled.
  if (!Main::PAYMENTS_ENABLED) {
    m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Top-up events are currently disabled.",
                             "Sự kiện nạp tiền đang tạm đóng."));
    return;
  }
  // On a redraw focus_tab refers to this very member. Assigning a std::string to itself leaves it
  // unchanged, so the borders below still see the right focus.
  _active_topup_tab = focus_tab;
  m_.modal._clear_modal(m_.i18n.t("topup_events_title"), TOPUP_EVENTS_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const TopupCardBorders borders = topup_card_borders(focus_tab);
  // The cards are appended to the body, so the order of these four calls is their order on screen.
  build_first_topup_card(*body, borders.first);
  build_cumul_card(*body, borders.cumul);
  m_.growth_pass._build_growth_fund_card(*body);
  m_.growth_pass._build_battle_pass_card(*body);
}

void TopUpEvents::build_first_topup_card(ui::Control& body, Color border) {
  const bool en = m_.text_helpers._is_en();
  const Json& events = jobj(m_.net.profile, "events");
  ui::VBoxContainer* card = add_event_card(m_, body, FIRST_PURPLE, border, "topup_first_card");
  auto* cols = card->add<ui::HBoxContainer>({.separation = 14});

  // The poster: the pet, the kart over its name tag, the double badge.
  auto* poster = cols->add<ui::HBoxContainer>({.separation = 6, .alignment = ui::BoxAlign::center});
  // add_item_icon takes an item id, while add_icon, used for the badge below, takes a picture
  // path.
  add_item_icon(m_, *poster, FEATURED_PET, 68, "topup_first_pet_icon");
  auto* kart = poster->add<ui::VBoxContainer>({.separation = 2, .alignment = ui::BoxAlign::center});
  add_item_icon(m_, *kart, FEATURED_KART, 88, "topup_first_kart_icon");
  add_label(m_, *kart, en ? "FIRE PHOENIX A" : "PHƯỢNG HOÀNG LỬA A", 13, LABEL_GOLD,
            "topup_first_kart_tag", false);
  add_icon(m_, *poster, BADGE_2X, 72, "topup_first_badge");

  auto* right = cols->add<ui::VBoxContainer>({.separation = 8, .h_flags = ui::SIZE_EXPAND_FILL});
  auto* slots = right->add<ui::HBoxContainer>({.separation = 8});
  // Every day gets a slot whatever its state, so the row keeps its three cards.
  for (int day = 1; day <= FIRST_TOPUP_DAYS; ++day) build_first_topup_slot(*slots, events, day);

  auto* action = right->add<ui::HBoxContainer>({.separation = 10});
  ui::Label* note = add_label(m_, *action,
                              en_vi(en, "Any First Top-Up from $0.99 -> Auto 2X Coupons!",
                                    "Nạp đầu bất kỳ từ 20K -> Tự động x2 Xu!"),
                              13, PALE_GOLD, "topup_first_note", false);
  note->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // The rules pick a single action for the whole row, so at most one button follows the note.
  const FirstTopupAction a = first_topup_action(events);
  // In a store build the unlock and top_up_more actions end here, leaving only the note in the
  // row. Anything added to the card after the switch would be skipped with them, so build it
  // before this line.
  if (!first_topup_action_built(a, Net::IS_STORE_BUILD)) return;
  auto topup = [this] { m_.topup._open_quick_topup_modal(); };
  // This is 0 when no day is ready, so only the claim_next case uses it. With days 2 and 3 ready
  // it is 2: the button reads "CLAIM DAY 2" and the operation carries day 2.
  const int next = first_topup_next_day(events);
  // All four cases name their button btn_topup_first_action, so other code can find it without
  // knowing the state. There is no default: a new action needs its own case here or the row gets
  // no button.
  switch (a) {
    case FirstTopupAction::unlock:
      add_button(m_, *action, en_vi(en, "► TOP UP TO UNLOCK", "► NẠP MỞ KHOÁ"), ORANGE, true, topup,
                 "btn_topup_first_action", 170, 36);
      break;
    case FirstTopupAction::claim_next:
      // The number sits inside brackets in Vietnamese, "NHẬN NGAY (N2)", which is why the text is
      // joined from three pieces and not taken from en_vi.
      add_button(
          m_, *action,
          (en ? "CLAIM DAY " : "NHẬN NGAY (N") + std::to_string(next) + (en ? "" : ")"), READY_FILL,
          true,
          [this, next] {
            m_.net.send_op("C2S_EVENT_CLAIM_FIRST_TOPUP", {{"day", next}});
          },
          "btn_topup_first_action", 170, 36);
      break;
    case FirstTopupAction::all_claimed:
      // Kept as a disabled button with an empty handler, so the row has the same shape once
      // everything is claimed.
      add_button(m_, *action, en_vi(en, "ALL CLAIMED", "ĐÃ NHẬN ĐỦ"), SLATE, false, {},
                 "btn_topup_first_action", 170, 36);
      break;
    case FirstTopupAction::top_up_more:
      add_button(m_, *action, en_vi(en, "► TOP UP MORE", "► NẠP MỞ SỚM"), LINK_BLUE, true, topup,
                 "btn_topup_first_action", 170, 36);
      break;
  }
}

void TopUpEvents::build_first_topup_slot(ui::Control& row, const Json& events, int day) {
  const bool en = m_.text_helpers._is_en();
  const ClaimState state = first_topup_day_state(events, day);
  const std::string key = "topup_first_day_" + std::to_string(day);
  // Amber covers what remains after ready and claimed, that is, a locked day.
  const Color border = state == ClaimState::ready     ? READY_GREEN
                       : state == ClaimState::claimed ? CLAIMED_EDGE
                                                      : WAITING_AMBER;
  ui::VBoxContainer* col = add_event_card(m_, row, DARK_BLUE, border, key);
  const FirstDay& d = FIRST_DAYS[day - 1];
  // The whole profile is passed, not just events, because the day 3 item depends on the player's
  // gender.
  add_item_icon(m_, *col, first_topup_day_item(m_.net.profile, day), 48, key + "_icon");
  add_label(m_, *col, en ? d.label_en : d.label_vi, 12,
            state == ClaimState::claimed ? CLAIMED_GREY_BLUE : PALE_GOLD, key + "_label");
  // A locked day matches neither branch and shows only its icon and label inside the amber border.
  if (state == ClaimState::claimed) {
    add_label(m_, *col, en_vi(en, "CLAIMED", "ĐÃ NHẬN"), 12, READY_GREEN, key + "_done");
  } else if (state == ClaimState::ready) {
    // This is the same operation the action row sends, so the lowest ready day can be claimed from
    // either place.
    auto claim = [this, day] { m_.net.send_op("C2S_EVENT_CLAIM_FIRST_TOPUP", {{"day", day}}); };
    add_button(m_, *col, en_vi(en, "CLAIM", "NHẬN"), READY_FILL, true, claim, key + "_btn", 70, 28,
               12)
        ->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
    // The click goes on the column's parent so that the whole card responds. It sits inside the
    // ready branch because it is given no enabled flag.
    add_card_click(m_, *col->parent(), claim, key);
  }
}

void TopUpEvents::build_cumul_card(ui::Control& body, Color border) {
  const bool en = m_.text_helpers._is_en();
  const Json& events = jobj(m_.net.profile, "events");
  ui::VBoxContainer* card = add_event_card(m_, body, CUMUL_BLUE, border, "topup_cumul_card");

  auto* progress = card->add<ui::HBoxContainer>({.separation = 10});
  add_label(m_, *progress, cumul_total_line(events, en), 14, TOTAL_CYAN, "topup_cumul_total",
            false);
  auto* bar = progress->add<ui::ProgressBar>();
  bar->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  bar->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
  bar->set_custom_minimum_size({120, 14});
  // The bar works in plain VND, so 250,000 of 2,000,000 fills one eighth of it.
  bar->set_range(0, static_cast<double>(CUMUL_TOP_VND));
  bar->set_step(0);
  // The total can pass the last milestone, so it is cut to the bar's end: 2,500,000 is set as
  // 2,000,000. The low end needs no such care, as cumul_total_vnd never goes below 0.
  bar->set_value_no_signal(static_cast<double>(std::min(cumul_total_vnd(events), CUMUL_TOP_VND)));
  bar->show_percentage = false;
  bar->bg_style =
      m_.kit._make_panel_style({0.02f, 0.04f, 0.10f, 0.9f}, {0.2f, 0.3f, 0.5f, 1}, 7, 0, 0);
  bar->fill_style = m_.kit._make_panel_style({1.0f, 0.78f, 0.18f, 1.0f}, LABEL_GOLD, 7, 0, 0);
  // The bar is created directly and not through a helper that takes a name, so it is registered
  // under its name here.
  m_.set_widget("topup_cumul_bar", bar);
  if (event_topup_buttons(m_.net.profile, Net::IS_STORE_BUILD).cumul_topup)
    add_button(
        m_, *progress, en_vi(en, "+ TOP UP", "+ NẠP XU"), ORANGE, true,
        [this] { m_.topup._open_quick_topup_modal(); }, "btn_topup_cumul_topup", 110, 34);

  auto* chests = card->add<ui::HBoxContainer>({.separation = 8});
  // The index is passed, not the chest, because build_chest also makes the widget names from it,
  // topup_chest_0 to topup_chest_4.
  for (size_t i = 0; i < CUMUL_CHESTS.size(); ++i) build_chest(*chests, events, i);
}

void TopUpEvents::build_chest(ui::Control& row, const Json& events, size_t index) {
  const bool en = m_.text_helpers._is_en();
  const CumulChest& c = CUMUL_CHESTS[index];
  const ClaimState state = chest_state(events, c.vnd);
  const bool ready = state == ClaimState::ready;
  // The top chest is known by its amount, not its position. If the last milestone and
  // CUMUL_TOP_VND stop matching, no chest gets the gold look and the bar's end no longer stands
  // for the last chest.
  const bool top = c.vnd == CUMUL_TOP_VND;
  const std::string key = "topup_chest_" + std::to_string(index);
  // As with the rookie days, ready wins over the special look for the border only: a claimable top
  // chest is green on brown.
  ui::VBoxContainer* col = add_event_card(m_, row, top ? WARM_BROWN : DARK_BLUE,
                                          ready ? READY_GREEN
                                          : top ? GOLD
                                                : BLUE_EDGE,
                                          key);
  add_label(m_, *col, en ? c.tag_en : c.tag_vi, 14, LABEL_GOLD, key + "_tag");
  // Ignoring the mouse lets a press on the picture row through to the card's own click.
  auto* art = col->add<ui::HBoxContainer>({.separation = 2,
                                           .alignment = ui::BoxAlign::center,
                                           .mouse_filter = ui::MouseFilter::ignore});
  add_icon(m_, *art, c.art, 54, key + "_art");
  auto* prize = art->add<ui::VBoxContainer>({.alignment = ui::BoxAlign::end});
  add_item_icon(m_, *prize, c.prize_item, 36, key + "_prize_icon");
  add_label(m_, *col, en ? c.prize_en : c.prize_vi, 11, top ? PALE_GOLD : LABEL_BLUE,
            key + "_prize");
  // A locked chest repeats its milestone on the button, such as "50K" or "$2.50", so the player
  // sees the amount to reach.
  const std::string text = state == ClaimState::claimed ? en_vi(en, "OPENED", "ĐÃ MỞ")
                           : ready                      ? en_vi(en, "OPEN", "MỞ RƯƠNG")
                                                        : (en ? c.tag_en : c.tag_vi);
  const int64_t vnd = c.vnd;
  // The chest is named to the server by its VND milestone in both languages, even where the
  // English tag shows dollars. The amount is copied because the press comes after this method has
  // returned.
  auto claim = [this, vnd] { m_.net.send_op("C2S_EVENT_CLAIM_CUMUL", {{"milestoneVnd", vnd}}); };
  // The claim is attached in every state, and the ready flag is what stops a locked or opened
  // chest from sending it.
  add_button(m_, *col, text, ready ? READY_FILL : SLATE, ready, claim, key + "_btn", 80, 30, 12)
      ->set_h_size_flags(ui::SIZE_SHRINK_CENTER);
  // The card click has no such flag, so it is added only for a ready chest.
  if (ready) add_card_click(m_, *col->parent(), claim, key);
}

}  // namespace zv
