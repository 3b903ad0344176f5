#include "presentation/showroom.h"

namespace zv {

void Showroom::_setup_showroom() {}

void Showroom::_update_showroom_title() {}

void Showroom::update_turntable(double) {}

void Showroom::update_cameras(double) {}

void Showroom::update_idle_animation(double) {}

}  // namespace zv
