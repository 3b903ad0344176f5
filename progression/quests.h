// progression/quests.h: the racing quests dialog: each quest's progress, rewards and one action
// (claim a finished one, or finish one at once for 10 coupons); the server keeps the quests.
#pragma once

#include "core/row_keys.h"
#include "engine/util/json.h"

namespace zv {

class Main;

// Where a quest stands; every quest is in exactly one of these.
enum class QuestState { claimed, ready, in_progress };
// Claimed wins; else ready once progress reaches the target (at least 1).
QuestState quest_state(const Json& quest);

class Quests {
 public:
  explicit Quests(Main& m);
  // Dialog
  void _open_quest_modal();  // opens "quests" empty and asks the server for the list
  // Draws the list (at most 200 rows) into the open quests dialog; dropped when it is not open.
  void _render_quest_rows(const Json& quests);
  // Server records
  // Toast, header refresh, then the quick top-up when asked, else the list asked for again.
  void _handle_quest_claimed(const Json& d);

 private:
  Main& m_;
  RowKeys row_keys_{m_};  // the quest cards' keys of the last drawing
};

}  // namespace zv
