// lobby/lobby_screen.h: the lobby screen over the showroom: the event rail and logo on the left;
// the Today card, the mode cards, the sub-mode pills, race-now and the room row on the right.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"
#include "engine/util/color.h"
#include "lobby/event_tile_face.h"

namespace zv {

class Main;

class LobbyScreen {
 public:
  explicit LobbyScreen(Main& m);
  // Building (once, from the UI build, after the bars)
  // The lobby screen, the news ticker and chat dock, then the room panel.
  void _build_lobby_and_room_ui();
  // Lobby screen
  // Sizes the event rail to the height above the chat history (compact tiles in a short view)
  // and puts the logo beside it; on every size change of the lobby.
  void _fit_event_rail();
  // The "360°" button: the showroom's next camera preset (wrapping) and a toast naming it.
  void _cycle_showroom_camera();
  // Sends C2S_ROOM_QUICK_JOIN for "speed", "item" or "cooper".
  void _quick_join(const std::string& mode);
  // Sends C2S_ROOM_CREATE on a random track; "duel" adds the 500 gold stake.
  void _quick_create(const std::string& mode);
  // Shows or hides the red dot of an event tile ("rookie", "first", "cumul", "vip"); an unknown
  // or unbuilt tile changes nothing.
  void show_event_red_dot(const std::string& event_id, bool on);
  // Frame section (outside races)
  void update_red_dots();  // the event tiles' shown dots pulse on the frame clock

  // The tiles' captions, red dots and the mode cards' titles are reached by widget key:
  // lbl_<caption text key>, ev_red_dot_<event id>, lbl_card_<card id>.
  ui::WeakRef<ui::Control> lobby_panel;            // empty until built
  ui::WeakRef<ui::Control> left_events_box;        // the left event rail
  ui::WeakRef<ui::VBoxContainer> right_stack_box;  // the right column

 private:
  void build_lobby_panel(ui::Control& root);
  void build_event_rail(ui::Control& panel);
  void place_logo(float rail_w);  // right of a rail of that width, under the news strip
  void build_right_column(ui::VBoxContainer& col);
  // A rail tile: icon over caption, a hidden red dot; recorded in event_labels/event_red_dots.
  std::unique_ptr<ui::Button> _make_floating_event_tile(const std::string& event_id,
                                                        const std::string& icon_path,
                                                        const std::string& caption_key,
                                                        Color border, std::function<void()> action);
  // A mode card: full-bleed picture, darkened lower half, title; recorded in mode_card_labels.
  std::unique_ptr<ui::Button> _make_mode_emblem_card(const std::string& card_id,
                                                     const std::string& picture,
                                                     const std::string& title_key, Color border,
                                                     std::function<void()> action);
  void retranslate();
  struct EventRailTile {
    ui::WeakRef<ui::Button> tile;
    ui::WeakRef<EventTileFace> face;
  };
  std::vector<EventRailTile> event_rail_tiles_;                // the rail's tiles, top to bottom
  std::map<std::string, ui::WeakRef<ui::Label>> event_labels;  // tile captions by text key
  std::map<std::string, ui::WeakRef<ui::Control>> event_red_dots;  // by event id; hidden at start
  struct ModeCardLabel {
    std::string key;  // the title's text key
    ui::WeakRef<ui::Label> label;
  };
  std::map<std::string, ModeCardLabel> mode_card_labels;  // by card id
  ui::WeakRef<ui::Control> lobby_logo_;                   // empty when its picture did not load
  // Race-now and the room row's two pills; empty until built.
  ui::WeakRef<ui::Button> _lobby_evo_cta, btn_room_list_pill, btn_quick_create_pill;
  Main& m_;
};

}  // namespace zv
