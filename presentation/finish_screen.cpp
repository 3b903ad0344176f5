#include "presentation/finish_screen.h"

namespace zv {

void FinishScreen::_show_race_finish_standings(const Json&) {}

}  // namespace zv
