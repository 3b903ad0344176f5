// progression/racer_profile.h: the player's own racer card: identity lines, currencies, the guest
// account link form, the nickname and driver gender, and switching account.
#pragma once

#include <string>

#include "engine/util/json.h"

namespace zv {

class Main;

// The card's three identity lines, from the profile and the main kart's name.
struct RacerIdentityLines {
  std::string name, level, kart;
};
RacerIdentityLines racer_identity_lines(const Json& profile, const std::string& kart_name,
                                        const std::string& gold_unit, const std::string& xu_unit,
                                        bool en);
// The link form's check: at least 3 code points of name (trimmed) and 4 of password (as typed).
bool link_fields_ok(const std::string& trimmed_user, const std::string& password);

class RacerProfile {
 public:
  explicit RacerProfile(Main& m) : m_(m) {}
  // The dialog
  // Opens the card (no kind) from the profile held now; no result op redraws it.
  void _open_char_modal();

 private:
  Main& m_;
};

}  // namespace zv
