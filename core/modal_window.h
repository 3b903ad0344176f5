// The one modal window every dialog opens through: built once, opened with a title and a kind,
// filled by the dialog through `modal_body`, hidden by its close button, Esc, the dialogs' own
// buttons and the switch to "lobby", "login" or "racing".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/layout_rules.h"
#include "engine/ui/containers.h"
#include "engine/ui/widgets.h"

namespace zv {

class Main;

// What a dialog opens the window as. Each feature declares its kinds as named constants beside
// its dialogs (`inline constexpr ModalKind SHOP_MODAL{"shop", ModalSize::large_window};`), so a
// new dialog edits no core file; `_active_modal_kind` is compared through them, never literals.
struct ModalKind {
  std::string_view name;                     // recorded in _active_modal_kind; "" for no kind
  ModalSize size = ModalSize::large_window;  // how large the window opens
};
// The dialogs with no kind of their own: the clan view, the trade session, the own racer card and
// the settings.
inline constexpr ModalKind NO_MODAL_KIND{};

class ModalWindow {
 public:
  explicit ModalWindow(Main& m) : m_(m) {}
  // Building
  // The hidden window with its header row (title, gold and coupon chips, close button) and the
  // scroll area holding the body; once, by the UI build, after the root control exists.
  void _build_modal_window();
  // Opening
  // Un-maximises the chat, records the kind's name, sets the title and chips, scrolls to the top,
  // sizes the window by the kind's size, frees the old body (at the end of the frame, so a button
  // of the old dialog may call this) and shows the window in front.
  void _clear_modal(const std::string& title_str, ModalKind modal_kind = NO_MODAL_KIND);
  // Closing: hides the window; the body stays until the next opening.
  void close();
  bool is_open() const;  // built and visible
  // Open with this kind: the test behind "redraw the dialog that is on screen".
  bool shows(ModalKind kind) const { return is_open() && _active_modal_kind == kind.name; }
  // How many times the window was opened: a dialog with no kind of its own remembers the count
  // of its opening and is still the one shown while the window is open at that count.
  uint64_t openings() const { return openings_; }
  bool shows_opening(uint64_t opening) const { return is_open() && openings_ == opening; }

  ui::WeakRef<ui::PanelContainer> modal_holder;  // drawn at order 40, catches the pointer
  ui::WeakRef<ui::Label> modal_title_lbl;
  ui::WeakRef<ui::Label> _modal_gold_lbl, _modal_xu_lbl;  // header chip values
  ui::WeakRef<ui::Button> modal_close_btn;
  ui::WeakRef<ui::ScrollContainer> modal_scroll;
  ui::WeakRef<ui::VBoxContainer> modal_body;  // every dialog fills it
  std::string _active_modal_kind;  // a ModalKind's name: the last dialog opened; kept after closing

 private:
  Main& m_;
  uint64_t openings_ = 0;  // _clear_modal calls so far; only grows
};

}  // namespace zv
