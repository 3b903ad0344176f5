// The test server's social side, in memory and per account: the mailbox, friends and friend
// requests between the server's accounts, the players online (the open sessions), the search by
// name or "#id", couples, likes and player cards, private messages and 1v1 duels that end in a
// duel room of the room server.
//
// The ops it answers (d as the client sends it):
//   C2S_MAIL_LIST {}                       -> S2C_MAIL_LIST {mails}; a new mailbox holds a few
//                                             seeded rewards and one plain message
//   C2S_MAIL_CLAIM {mailId}                the mail is claimed; its gold and coupons are credited
//                                          (S2C_PROFILE_SYNC), then S2C_MAIL_LIST
//   C2S_SOCIAL_LIST {query}                -> S2C_SOCIAL_LIST {friends, pendingRequests,
//                                             onlinePlayers, searchResults, couple}
//   C2S_FRIEND_ADD {targetUid}             a request: the target gets S2C_PROFILE_SYNC and
//                                          S2C_FRIEND_REQUEST
//   C2S_FRIEND_RESPOND {fromUid, accept}   the request goes; accepted, both are friends
//   C2S_FRIEND_REMOVE / C2S_FRIEND_GIFT {targetUid}   unfriend; +500 gold to a friend once a day
//   C2S_ROOM_INVITE_FRIEND {targetUid}     -> S2C_ROOM_INVITE_POPUP to the target, from a room
//   C2S_COUPLE_ACTION {action, targetUid?} propose (to a friend), accept, gift, divorce
//   C2S_PLAYER_PROFILE {targetUid}         -> S2C_PLAYER_PROFILE (a PlayerCard)
//   C2S_PLAYER_LIKE {targetUid}            one like per liker
//   C2S_DM_SEND {targetUid, text}          -> S2C_DM_MSG to both players' sessions
//   C2S_DUEL_CHALLENGE {targetUid, stakeCurrency, stakeAmount}
//                                          -> S2C_DUEL_STATUS "waiting" to the challenger and
//                                             S2C_DUEL_INVITE to the target (online, no duel of
//                                             theirs pending, stake one of the eight and held)
//   C2S_DUEL_RESPOND {duelId, accept}      the target's answer ("accepted": both get the status
//                                          and a duel room), or the challenger's cancel
// Every changed list goes to the other player too (S2C_SOCIAL_LIST with their last query). A
// refused op is answered by nothing, or by a status with the reason for a duel. A duel waiting
// longer than its time-out ends "expired" for both.
//
//   testsrv::TestServer server;
//   auto social = testsrv::install_social(server);  // keep it: it runs the duel time-outs
#pragma once

#include <memory>
#include <string>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct SocialOptions {
  bool seed_mail = true;         // a new mailbox holds the sample mail
  double duel_timeout_sec = 30;  // a duel's wait
};

class SocialServer {
 public:
  SocialServer(TestServer& server, SocialOptions opts);
  ~SocialServer();  // stops the time-out thread; the op rows stay and keep the model
  SocialServer(const SocialServer&) = delete;
  SocialServer& operator=(const SocialServer&) = delete;

  // Tests
  void add_mail(const std::string& username, const Json& mail);  // a MailItem; id given here
  size_t expire_duels();  // ends every waiting duel now, as its time-out would; the count

  struct Model;

 private:
  struct Ticker;
  std::shared_ptr<Model> model_;    // shared with the op rows
  std::unique_ptr<Ticker> ticker_;  // the time-out thread
};

// Puts the social op rows into the server's table (after the defaults; a reset drops them).
std::unique_ptr<SocialServer> install_social(TestServer& server, SocialOptions opts = {});

}  // namespace zv::testsrv
