// lobby/social.h: popups built from other players' records: the room invite, the friend
// request, the friends dialog, the player card and the mailbox.
#pragma once

#include <string>

#include "engine/util/json.h"

namespace zv {

class Main;

class Social {
 public:
  explicit Social(Main& m);
  // Popups (names and texts glyph-filtered)
  void _open_friend_request_popup(const Json& d);         // "friend_req": accept or decline
  void _open_room_invite_popup(const Json& d);            // "invite": join or decline
  void _open_player_profile_modal(const Json& d);         // "profile": a racer's card
  void _render_friends_modal();                           // "friends": from _social_data_cache
  void _open_mail_modal(const Json& mails);               // "mail": one row per mail, claim buttons
  void _open_friends_modal(const std::string& tab = "");  // "friends"; "" keeps the last tab
  // Server records: the social rows of the op table
  void _handle_room_invite(const Json& d);     // ignored while racing
  void _handle_social_list(const Json& d);     // cached; redraws the friends dialog
  void _handle_friend_request(const Json& d);  // popup, or a toast while racing; then a list

  const Json& social_data_cache() const { return _social_data_cache; }

  // Sent as `query` of C2S_SOCIAL_LIST; "" in game code, which has no writer of it yet (the
  // friends dialog has no search field), so public: a test gives it a query.
  std::string _social_search_query;

 private:
  void _register_ops();
  Json _social_data_cache = Json::object();  // the last SocialList as received; kept
  std::string _social_tab = "friends";       // the friends dialog's tab on re-opening
  Main& m_;
};

}  // namespace zv
