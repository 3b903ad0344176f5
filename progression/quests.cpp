// The quests dialog: a header leading to the evolution challenges and the top-up, then one row
// per quest with its icon, name and progress, reward chips and its button.
#include "progression/quests.h"

#include <algorithm>

#include "core/format.h"
#include "core/i18n.h"
#include "core/login_screen.h"
#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "progression/evolution.h"
#include "progression/evolution_rules.h"
#include "progression/progression_modals.h"
#include "store/store.h"
#include "store/topup.h"

namespace zv {
namespace {

// Draws the quest list and refreshes it by asking the server again rather than by changing rows.
// Opening the dialog requests the list, and the reply rebuilds the whole body. Claim and
// instant-complete buttons only send a request with the quest's id; the claim reply shows a toast
// and asks for the list again, which leads back to a fresh drawing. One state per quest, worked
// out by quest_state, decides its frame, icon, bar colour and button.
constexpr Color VIOLET{0.52f, 0.30f, 0.90f, 1.0f};
constexpr Color GREY{0.30f, 0.32f, 0.38f, 0.9f};
constexpr Color GREEN{0.18f, 0.72f, 0.36f, 1.0f};
constexpr Color ORANGE{0.95f, 0.52f, 0.08f, 1.0f};
constexpr Color FRAME_BLUE{0.35f, 0.62f, 1.0f, 0.9f};
constexpr Color GOLD{1.0f, 0.84f, 0.22f, 1.0f};
constexpr Color CYAN{0.35f, 0.92f, 1.0f, 1.0f};

}  // namespace

// The claimed flag wins over any progress. The target is raised to at least 1, so a quest with
// target 0 and progress 0 is in progress, not ready; 2 of 3 is in progress and 3 of 3 is ready.
QuestState quest_state(const Json& q) {
  if (jbool(q, "claimed", false)) return QuestState::claimed;
  const int64_t target = std::max<int64_t>(1, jint(q, "target", 1));
  return jint(q, "progress", 0) >= target ? QuestState::ready : QuestState::in_progress;
}

// Both handlers capture this, so the object must outlive the arrival of these ops.
Quests::Quests(Main& m) : m_(m) {
  m_.ops.add("S2C_QUEST_LIST", "quests",
             [this](const Json& d) { _render_quest_rows(jarr(d, "quests")); });
  m_.ops.add("S2C_QUEST_CLAIMED", "quests", [this](const Json& d) { _handle_quest_claimed(d); });
}

// The window must already be the quests dialog when the reply arrives, or the renderer drops it;
// hence it is opened before the request.
void Quests::_open_quest_modal() {
  m_.modal._clear_modal(m_.i18n.t("quest_title"), QUESTS_MODAL);
  m_.net.send_op("C2S_QUEST_LIST", Json::object());
}

void Quests::_handle_quest_claimed(const Json& d) {
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
  m_.login._update_profile_hud();
  // A reply with openTopup set leads to the top-up dialog and skips the list request.
  if (jbool(d, "openTopup", false)) return m_.topup._open_quick_topup_modal();
  // This is sent even if the quests dialog has been closed meanwhile; the renderer then ignores
  // the reply.
  m_.net.send_op("C2S_QUEST_LIST", Json::object());
}

void Quests::_render_quest_rows(const Json& quests) {
  // The list can arrive after the player has left the dialog, and must not overwrite what is shown
  // now.
  if (!m_.modal.shows(QUESTS_MODAL)) return;
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  body->queue_free_children();
  // Keys of the previous rows are dropped along with their widgets, as a shorter list would
  // otherwise leave some pointing at freed rows.
  row_keys_.forget();
  WidgetKit& kit = m_.kit;
  const bool en = m_.text_helpers._is_en();

  auto* head = body->add<ui::HBoxContainer>(
      {.separation = 8, .alignment = ui::BoxAlign::end, .h_flags = ui::SIZE_EXPAND_FILL});
  ui::Button* evo = head->add_child(
      kit._make_btn(en_vi(en, "♦ CHALLENGES", "♦ THỬ THÁCH & RIVAL"), VIOLET, 140, 36, 13));
  evo->pressed.connect([this] { m_.evolution._open_evolution_modal("daily"); });
  row_keys_.set("quest_evo_btn", evo);
  // With payments off, neither the button nor its key exists.
  if (Main::PAYMENTS_ENABLED) {
    ui::Button* top =
        head->add_child(kit._make_btn(en_vi(en, "+ TOP UP", "+ NẠP XU"), ORANGE, 110, 36, 13));
    top->pressed.connect([this] { m_.topup._open_quick_topup_modal(); });
    row_keys_.set("quest_topup_btn", top);
  }

  int i = 0;
  for (const Json* qp : list_records(quests)) {
    const Json& q = *qp;
    // The number counts drawn records, so keys run quest_0, quest_1 without gaps even where list
    // entries were skipped. It is a position, not the quest's id.
    const std::string key = "quest_" + std::to_string(i++);
    const QuestState state = quest_state(q);
    const int64_t target = std::max<int64_t>(1, jint(q, "target", 1));
    // Progress is capped for display: 7 of 5 reads "5/5" with a full bar. The target uses the same
    // minimum of 1 as quest_state, so the bar's range is never empty.
    const int64_t shown = std::min(jint(q, "progress", 0), target);
    const Color frame = state == QuestState::claimed ? GREY
                        : state == QuestState::ready ? GREEN
                                                     : FRAME_BLUE;
    auto* card = body->add<ui::PanelContainer>(
        {.style = kit._make_panel_style(palette::CARD, frame, 12, 12, 8),
         .h_flags = ui::SIZE_EXPAND_FILL});
    row_keys_.set(key, card);
    auto* row = card->add<ui::HBoxContainer>({.separation = 10, .alignment = ui::BoxAlign::center});
    const char* icon = state == QuestState::ready ? "assets/ui/pro_icons/chest_3_gold.png"
                                                  : "assets/ui/pro_icons/ic_dock_quest.png";
    if (ui::TextureRef tex = kit.ui_texture(icon); tex.valid())
      row->add<ui::TextureRect>({.texture = tex,
                                 .stretch = ui::StretchMode::keep_aspect_centered,
                                 .expand = true,
                                 .min_size = {36, 36},
                                 .v_flags = ui::SIZE_SHRINK_CENTER});
    auto* mid = row->add<ui::VBoxContainer>(
        {.separation = 4, .h_flags = ui::SIZE_EXPAND_FILL, .v_flags = ui::SIZE_SHRINK_CENTER});
    const std::string name = strip_unsupported_glyphs(m_.i18n.item_name(q));
    row_keys_.set(key + "_lbl",
                  mid->add<ui::Label>(
                      {.text = name + "   " + std::to_string(shown) + "/" + std::to_string(target),
                       .size = 15,
                       .color = state == QuestState::ready ? GOLD : WHITE,
                       .clip_text = true,
                       .h_flags = ui::SIZE_EXPAND_FILL}));
    auto* bar = mid->add<ui::ProgressBar>();
    bar->set_custom_minimum_size({0, 6});
    bar->set_h_size_flags(ui::SIZE_EXPAND_FILL);
    bar->set_range(0, static_cast<double>(target));
    bar->set_value(static_cast<double>(shown));
    bar->fill_style =
        kit._make_panel_style(state == QuestState::ready ? GREEN : CYAN, {0, 0, 0, 0}, 10, 0, 0);
    row_keys_.set(key + "_bar", bar);

    const int64_t gold = jint(q, "rewardGold", 0), coupons = jint(q, "rewardCoupons", 0);
    // A chip is drawn only for a reward above 0. Gold is shortened by fmt_compact, while coupons
    // are written in full.
    if (gold > 0) {
      ValueChip chip = kit.make_value_chip("assets/ui/pro_icons/ic_gold.png",
                                           {.border = GOLD, .value_color = GOLD, .icon_size = 20});
      chip.value->set_text(fmt_compact(gold));
      row_keys_.set(key + "_gold", chip.value.get());
      // Set before the move below, which hands the chip to the row and leaves chip.chip empty.
      chip.chip->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
      row->add_child(std::move(chip.chip));
    }
    if (coupons > 0) {
      ValueChip chip = kit.make_value_chip("assets/ui/pro_icons/ic_gem.png",
                                           {.border = CYAN, .value_color = CYAN, .icon_size = 20});
      chip.value->set_text(std::to_string(coupons));
      row_keys_.set(key + "_coupons", chip.value.get());
      chip.chip->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
      row->add_child(std::move(chip.chip));
    }

    const int64_t id = jint(q, "id", 0);
    // One of the three branches below fills this; size flag, parent and key are then handled once
    // for all of them.
    std::unique_ptr<ui::Button> btn;
    if (state == QuestState::claimed) {
      btn = kit._make_btn(m_.i18n.t("claimed"), GREY, 120, 36, 13);
      // A claimed quest keeps a button as a label only: it is disabled and has no press handler.
      btn->set_disabled(true);
    } else if (state == QuestState::ready) {
      btn = kit._make_btn("► " + m_.i18n.t("claim"), GREEN, 120, 36, 13);
      btn->pressed.connect([this, id] { m_.net.send_op("C2S_QUEST_CLAIM", {{"questId", id}}); });
    } else {
      btn = kit._make_btn(en_vi(en, "♦ 10 CP", "♦ 10 Xu"), ORANGE, 120, 36, 13);
      // The request carries the quest's id and no price; the amount appears only in the caption.
      // The id is captured by value because the list is gone by the time of a press.
      btn->pressed.connect([this, id] {
        m_.net.send_op("C2S_QUEST_INSTANT_COMPLETE", {{"questId", id}});
      });
    }
    btn->set_v_size_flags(ui::SIZE_SHRINK_CENTER);
    // The row takes ownership and the returned pointer is what the key keeps; btn is empty
    // afterwards.
    row_keys_.set(key + "_btn", row->add_child(std::move(btn)));
  }
}

}  // namespace zv
