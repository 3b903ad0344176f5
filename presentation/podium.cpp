#include "presentation/podium.h"

namespace zv {

void Podium::update_podium(double) {}

}  // namespace zv
