// The test server's chat: C2S_CHAT_SEND comes back as S2C_CHAT_MSG to every session on the
// sender's channel ("world") or in the sender's room ("room"), the sender included, with the
// sender's name and tags from the account's profile. C2S_ROOM_INVITE_WORLD from a player in a
// room posts a recruitment line (scope "recruit", the room's roomId) to the other sessions on
// the channel; from outside a room it is dropped.
#include "tools/test_server/lib/server_state.h"

namespace zv::testsrv {
void TestServer::State::install_chat_ops_locked() {
  ops["C2S_CHAT_SEND"] = [this](ClientId from, const ClientFrame& f) {
    const std::string text = trimmed(jstr(f.d, "text"));
    Json p;
    std::vector<std::pair<ClientId, int64_t>> sessions;  // open ones, with their account's uid
    {
      std::lock_guard<std::mutex> lock(mu);
      auto who = client_account.find(from);
      auto acct = who == client_account.end() ? accounts.end() : accounts.find(who->second);
      // Nobody signed in, or nothing said: the real server drops it too.
      if (acct == accounts.end() || text.empty()) return OpReply::none();
      p = profile_locked(acct->second);
      for (ClientId c : open_clients) {
        auto name = client_account.find(c);
        auto a = name == client_account.end() ? accounts.end() : accounts.find(name->second);
        if (a != accounts.end()) sessions.push_back({c, a->second.uid});
      }
    }
    // The room server is asked without the state lock: it calls back into the state.
    const int64_t uid = jint(p, "id");
    std::vector<ClientId> to;
    const auto room = jstr(f.d, "scope") == "room" ? rooms->room_of(uid) : std::nullopt;
    if (room) {
      to = room->clients();
    } else {
      // A room line from outside any room goes to the channel as a world line.
      const std::string channel = rooms->channel_of(uid);
      for (auto [c, u] : sessions)
        if (rooms->channel_of(u) == channel) to.push_back(c);
    }
    const std::string frame =
        s2c_frame("S2C_CHAT_MSG", {{"scope", room ? "room" : "world"},
                                   {"text", text},
                                   {"sender", jstr(p, "nickname")},
                                   {"uid", uid},
                                   {"vipTier", jint(p, "vipTier")},
                                   {"rankName", jstr(p, "rankNameVi")},
                                   {"rankColor", jstr(p, "rankColor", "#38f9d7")},
                                   {"duelStreak", jint(p, "duelStreak")}});
    if (push)
      for (ClientId c : to) push(c, frame);
    return OpReply::none();
  };
  ops["C2S_ROOM_INVITE_WORLD"] = [this](ClientId from, const ClientFrame&) {
    Json p;
    std::vector<std::pair<ClientId, int64_t>> sessions;  // open ones, with their account's uid
    {
      std::lock_guard<std::mutex> lock(mu);
      auto who = client_account.find(from);
      auto acct = who == client_account.end() ? accounts.end() : accounts.find(who->second);
      if (acct == accounts.end()) return OpReply::none();
      p = profile_locked(acct->second);
      for (ClientId c : open_clients) {
        auto name = client_account.find(c);
        auto a = name == client_account.end() ? accounts.end() : accounts.find(name->second);
        if (a != accounts.end() && c != from) sessions.push_back({c, a->second.uid});
      }
    }
    const int64_t uid = jint(p, "id");
    const auto room = rooms->room_of(uid);
    if (!room) return OpReply::none();
    const size_t players = room->members.size();
    const std::string frame =
        s2c_frame("S2C_CHAT_MSG", {{"scope", "recruit"},
                                   {"text", "Phòng #" + std::to_string(room->id) + " (" +
                                                std::to_string(players) + "/6) đang tìm tay đua!"},
                                   {"sender", jstr(p, "nickname")},
                                   {"uid", uid},
                                   {"roomId", room->id},
                                   {"vipTier", jint(p, "vipTier")},
                                   {"rankName", jstr(p, "rankNameVi")},
                                   {"rankColor", jstr(p, "rankColor", "#38f9d7")}});
    if (push)
      for (auto [c, u] : sessions)
        if (u != uid && rooms->channel_of(u) == room->channel_id) push(c, frame);
    return OpReply::none();
  };
}

}  // namespace zv::testsrv
