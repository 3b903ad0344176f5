#include "presentation/coach.h"

namespace zv {

void Coach::update_tutorial_pointer(double) {}

}  // namespace zv
