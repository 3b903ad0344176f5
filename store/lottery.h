// store/lottery.h: the shop's lottery tab: the reveal stage, the gold chest and the royal orb with
// its free spins and pity counter, the draw request, and the treasure result with its roulette on
// the frame clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/lifetime.h"
#include "core/row_keys.h"
#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Lottery {
 public:
  explicit Lottery(Main& m);
  // Shop tab
  // Appends the stage, chest and orb cards to modal_body below the shop's tab row (kind "shop");
  // keeps the stage references to this drawing.
  void _render_lottery_into_modal();
  // Draws: C2S_OPEN_TREASURE_BOX with "gold" or "royal"; nothing while the roulette turns.
  void open_treasure_box(const std::string& box_type);
  // Server records: the lottery's row of the op table
  // Header; a refusal's sound and toast; the roulette on the stage while it is on screen, else
  // the prize's sound and toast at once.
  void _handle_treasure_result(const Json& d);
  bool stage_on_screen() const;  // window open, stage drawn and its big icon on screen

  bool _roulette_animating = false;  // a roulette turns; the open buttons do nothing meanwhile

 private:
  struct Prize {
    std::string message;  // glyph-filtered
    std::string icon;
    std::string name;  // glyph-filtered, in the language of the result's arrival
    bool rare = false;
  };
  struct Pick {
    std::string icon;
    std::string name_en, name_vi;  // glyph-filtered; the step shows the current language's
  };
  // The stage a roulette turns: the references of the drawing it started on.
  struct Stage {
    ui::WeakRef<ui::PanelContainer> box;
    ui::WeakRef<ui::TextureRect> icon;
    ui::WeakRef<ui::Label> name, sub;
  };
  void register_ops();
  void add_stage_card(ui::VBoxContainer& body, bool en);
  void add_offer_cards(ui::VBoxContainer& body, bool en);
  void run_roulette(const Prize& prize, std::vector<Pick> pool);
  void roulette_step(uint64_t gen, const Stage& stage, const Pick* pick);
  void roulette_end(uint64_t gen, const Stage& stage, const Prize& prize);

  Main& m_;
  RowKeys row_keys_{m_};  // the preview items' and offer cards' keys of the last drawing
  Lifetime life_;
  // The stage of the last drawing; empty once that drawing is freed. Never cleared.
  ui::WeakRef<ui::PanelContainer> lottery_icon_box;  // the big icon's frame
  ui::WeakRef<ui::TextureRect> lottery_icon_rect;    // the big icon
  ui::WeakRef<ui::Label> lottery_name_lbl, lottery_sub_lbl;
  // Counts roulettes started; only the newest one's steps and end touch the stage and the flag.
  uint64_t roulette_gen_ = 0;
};

}  // namespace zv
