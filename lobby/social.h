// lobby/social.h: the social dialog (friends with their requests, players online and the search,
// the couple), the friend-request and room-invite popups, the player card, the private-message
// composer and the mailbox.
#pragma once

#include <cstdint>
#include <string>

#include "core/row_keys.h"
#include "engine/ui/containers.h"
#include "engine/util/json.h"

namespace zv {

class Main;

class Social {
 public:
  explicit Social(Main& m);
  // Social dialog ("friends"), drawn from the last list with the profile's keys behind it
  // A non-empty tab ("friends", "online", "couple") is kept; draws at once, then asks a list.
  void _open_friends_modal(const std::string& tab = "");
  void _render_friends_modal();  // the tab strip and the kept tab's content, lists capped
  // Trims the text, keeps it as the query and asks the list with it (also when empty).
  void _submit_social_search(const std::string& text);
  // Popups (names glyph-filtered unless said)
  void _open_friend_request_popup(const Json& d);  // "friend_req": accept or decline
  void _open_room_invite_popup(const Json& d);     // "invite": names as received, plain text
  // Player card and private messages
  // "profile": a racer's card; one's own card offers no add, like or 1v1.
  void _open_player_profile_modal(const Json& d);
  void _open_dm_modal(int64_t target_uid, const std::string& target_name);  // "dm"
  // Trims the text; blank sends nothing and keeps the composer; else sends and closes.
  void _send_dm(int64_t target_uid, const std::string& text);
  // Mail
  void _open_mail_modal(const Json& mails);  // "mail": rows with chips and claims, capped
  // Server records: the social rows of the op table
  void _handle_room_invite(const Json& d);     // ignored while racing
  void _handle_social_list(const Json& d);     // cached whole; redraws the dialog when shown
  void _handle_friend_request(const Json& d);  // popup, or a toast while racing; then a list

  // State, read-only
  const Json& social_data_cache() const { return _social_data_cache; }
  const std::string& social_tab() const { return _social_tab; }
  const std::string& social_search_query() const { return _social_search_query; }

 private:
  void _register_ops();
  void render_friends_tab(ui::VBoxContainer& body, bool en);
  void render_online_tab(ui::VBoxContainer& body, bool en);
  void render_couple_tab(ui::VBoxContainer& body, bool en);
  // A widget key of the drawing, freed when the dialog is drawn again.
  void key(const std::string& name, ui::Control* c) { row_keys_.set(name, c); }

  Json _social_data_cache = Json::object();  // the last SocialList as received; this account's
  std::string _social_tab = "friends";       // a SocialTab; kept for the run
  std::string _social_search_query;          // trimmed; this account's
  Main& m_;
  RowKeys row_keys_{m_};  // the widget keys the last drawing set
};

}  // namespace zv
