// The test server's account ops on the session: C2S_UPDATE_CHARACTER {nickname, gender} sets the
// signed-in account's nickname (trimmed, 1 to 24 characters; anything else keeps the old one) and
// gender ("M" or "F"; anything else keeps the old one), then answers S2C_PROFILE_SYNC {profile}.
#include "engine/util/utf8.h"
#include "tools/test_server/lib/server_state.h"

namespace zv::testsrv {
void TestServer::State::install_account_ops_locked() {
  ops["C2S_UPDATE_CHARACTER"] = [this](ClientId from, const ClientFrame& f) {
    std::lock_guard<std::mutex> lock(mu);
    auto who = client_account.find(from);
    auto acct = who == client_account.end() ? accounts.end() : accounts.find(who->second);
    if (acct == accounts.end()) return OpReply::none();
    Account& a = acct->second;
    const std::string nick = trimmed(jstr(f.d, "nickname"));
    if (!nick.empty() && utf8_length(nick) <= 24) a.nickname = nick;
    const std::string gender = jstr(f.d, "gender");
    if (gender == "M" || gender == "F") a.gender = gender;
    return OpReply::one(s2c_frame("S2C_PROFILE_SYNC", {{"profile", profile_locked(a)}}));
  };
}

}  // namespace zv::testsrv
