// events/growth_pass.h: the two lower cards of the top-up events dialog: the growth fund (six
// level milestones) and the season pass (six tiers of a free and a premium reward) with the
// daily free reward. They keep no state: the dialog builds them on each opening.
#pragma once

namespace zv {

class Main;
namespace ui {
class Control;
}

class GrowthPass {
 public:
  explicit GrowthPass(Main& m) : m_(m) {}
  // Cards, appended to the top-up events dialog's body
  void _build_growth_fund_card(ui::Control& body);  // header, buy button, six milestones
  void _build_battle_pass_card(ui::Control& body);  // header, daily reward, buy, six tiers

 private:
  Main& m_;
};

}  // namespace zv
