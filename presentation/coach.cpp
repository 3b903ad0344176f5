#include "presentation/coach.h"

namespace zv {

void Coach::_set_tutorial_step(int step) { tutorial_step = step; }

void Coach::_handle_tutorial_reward(const Json&) {}

void Coach::update_tutorial_pointer(double) {}

}  // namespace zv
