// The growth fund and season pass cards, and the daily free reward in the pass's header.
#include "events/growth_pass.h"

#include <string>

#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "events/event_cards.h"
#include "events/events_rules.h"

namespace zv {
namespace {

using namespace event_colors;

// Both builders read the profile held by m_.net, ask events_rules for the state of each reward,
// and append one card to the body they are given. The state decides a claim button's text, its
// colour and whether it can be pressed. A press changes nothing in the profile here: it sends an
// operation naming the level, or the tier and track, or it opens the portal's top-up page for a
// purchase.
constexpr Color FUND_TEAL{0.03f, 0.22f, 0.24f, 0.95f};
constexpr Color FUND_EDGE{0.25f, 0.85f, 0.75f, 1.0f};
constexpr Color FUND_GREEN{0.45f, 1.0f, 0.60f, 1.0f};
constexpr Color PASS_BLUE{0.04f, 0.12f, 0.32f, 0.95f};
constexpr Color PASS_EDGE{0.35f, 0.70f, 1.0f, 1.0f};
constexpr Color PASS_CYAN{0.40f, 0.92f, 1.0f, 1.0f};
constexpr Color DARK_SLATE{0.16f, 0.20f, 0.26f, 1.0f};
constexpr Color DARK_VIOLET{0.24f, 0.12f, 0.36f, 1.0f};

}  // namespace

void GrowthPass::_build_growth_fund_card(ui::Control& body) {
  const bool en = m_.text_helpers._is_en();
  const Json& profile = m_.net.profile;
  // The fallback 1 feeds only the header text; the milestones below are judged by growth_state
  // from the profile itself.
  const std::string level = std::to_string(jint(profile, "level", 1));
  ui::VBoxContainer* card = add_event_card(m_, body, FUND_TEAL, FUND_EDGE, "growth_card");
  auto* header = card->add<ui::HBoxContainer>({.separation = 10});
  add_label(m_, *header,
            std::string(en ? "♦ ZV GROWTH FUND • $4.99 (5,000 CP = 5X VALUE!) • Lv."
                           : "♦ QUỸ TRƯỞNG THÀNH ZV • 99K (HOÀN 5.000 XU = X5 GIÁ TRỊ!) • Cấp ") +
                level,
            14, FUND_GREEN, "growth_header", false)
      ->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // The header label expands, so when this button is left out the text takes its width and the row
  // needs no other change.
  if (event_topup_buttons(profile, Net::IS_STORE_BUILD).growth_buy)
    add_button(
        m_, *header, en_vi(en, "► BUY $4.99", "► MUA QUỸ 99K"), READY_FILL, true,
        [this] { m_.net.open_portal_url("/topup"); }, "btn_growth_buy", 130, 34);

  auto* row = card->add<ui::HBoxContainer>({.separation = 6});
  for (const GrowthMilestone& g : GROWTH_MILESTONES) {
    const ClaimState state = growth_state(profile, g.level);
    const bool ready = state == ClaimState::ready;
    // Locked and ready buttons share this text and differ only in colour and in being enabled: the
    // level 10 one reads "+500 CP" until it is claimed, then "DONE".
    const std::string second = state == ClaimState::claimed
                                   ? en_vi(en, "DONE", "ĐÃ NHẬN")
                                   : "+" + std::to_string(g.coupons) + en_vi(en, " CP", " Xu");
    // The lambda runs on a later press, so it holds its own copy of the level: the third button
    // sends 35 wherever the loop has gone since.
    const int64_t lvl = g.level;
    add_two_line_button(
        m_, *row, "Lv." + std::to_string(g.level), second, ready ? READY_FILL : DARK_SLATE, ready,
        [this, lvl] {
          m_.net.send_op("C2S_EVENT_CLAIM_GROWTH", {{"level", lvl}});
        },
        "btn_growth_" + std::to_string(g.level));
  }
}

void GrowthPass::_build_battle_pass_card(ui::Control& body) {
  const bool en = m_.text_helpers._is_en();
  const Json& profile = m_.net.profile;
  const Json& events = jobj(profile, "events");
  ui::VBoxContainer* card = add_event_card(m_, body, PASS_BLUE, PASS_EDGE, "pass_card");
  auto* header = card->add<ui::HBoxContainer>({.separation = 10});
  // This number is text only and is not capped: 3200 XP would read "3200 / 3000". The tiers are
  // judged by pass_state from the events record.
  const std::string xp = std::to_string(jint(events, "battlePassXp", 0));
  add_label(m_, *header,
            std::string(en ? "♦ SEASON BATTLE PASS ($4.99 • Free + Premium) • XP: "
                           : "♦ SEASON BATTLE PASS S1 (99K • Miễn Phí + Cao Cấp) • XP: ") +
                xp + " / 3000",
            14, PASS_CYAN, "pass_header", false)
      ->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // No advertisement plays, for VIPs or others: the press claims at once.
  const DailyReward daily = daily_reward(profile, en);
  // With the allowance used up the button stays in place, disabled, so its counts can still be
  // read.
  add_button(
      m_, *header, daily.text, daily.vip ? ORANGE : LINK_BLUE, daily.enabled,
      [this] { m_.net.send_op("C2S_CLAIM_AD_REWARD", Json::object()); }, "btn_daily_reward", 150,
      34, 12);
  // It opens the same portal page as the fund's buy button, told apart by the query "tab=bp".
  if (event_topup_buttons(profile, Net::IS_STORE_BUILD).pass_buy)
    add_button(
        m_, *header, en_vi(en, "► PASS $4.99", "► MUA PASS 99K"), ORANGE, true,
        [this] { m_.net.open_portal_url("/topup", "tab=bp"); }, "btn_pass_buy", 130, 34);

  auto* row = card->add<ui::HBoxContainer>({.separation = 6});
  for (const PassTier& t : PASS_TIERS) {
    const std::string tier = std::to_string(t.tier);
    auto* cell = row->add<ui::VBoxContainer>({.separation = 4, .h_flags = ui::SIZE_EXPAND_FILL});
    // Each track is judged by itself, so a tier's free button can read "DONE" while the premium
    // one below it is still closed.
    const ClaimState free_state = pass_state(events, t, false);
    const ClaimState prem_state = pass_state(events, t, true);
    const int64_t n = t.tier;
    add_button(
        m_, *cell, "T" + tier + " " + (free_state == ClaimState::claimed ? "DONE" : t.free_label),
        free_state == ClaimState::ready ? READY_FILL : SLATE, free_state == ClaimState::ready,
        [this, n] {
          m_.net.send_op("C2S_EVENT_CLAIM_BP", {{"tier", n}, {"track", "free"}});
        },
        "btn_pass_free_" + tier, 60, 30, 12);
    // Players without the premium pass get this button too, since it is built whatever the state
    // and only enabled when ready. Its operation matches the free one except for the track, which
    // must stay correct for the right reward to be claimed.
    add_button(
        m_, *cell, std::string("♦ ") + (prem_state == ClaimState::claimed ? "DONE" : t.prem_label),
        prem_state == ClaimState::ready ? ORANGE : DARK_VIOLET, prem_state == ClaimState::ready,
        [this, n] {
          m_.net.send_op("C2S_EVENT_CLAIM_BP", {{"tier", n}, {"track", "premium"}});
        },
        "btn_pass_prem_" + tier, 60, 30, 12);
  }
}

}  // namespace zv
