// Pieces of the waiting room shared by its files: the main button's faces and the seat grid.
#pragma once

#include <string>

#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "engine/util/color.h"
#include "engine/util/json.h"
#include "lobby/room_rules.h"

namespace zv {

class Main;

struct FlatLook {
  Color fill, border;
};
// Sets the main button's text, its faces (the image when given, else the flat look) and text
// colour.
void style_room_main_button(Main& m, ui::Button& b, const std::string& text,
                            const std::string& image, const FlatLook& flat, Color text_color);
// Empties the grid and adds the six seat boxes of the room, seat 0 first, at the fit's sizes.
void rebuild_room_seats(Main& m, ui::GridContainer& grid, const Json& room,
                        const WaitingRoomFit& fit);

}  // namespace zv
