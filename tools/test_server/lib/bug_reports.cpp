/*
 * Accepts bug reports from signed-in clients, shortens their text fields and keeps them in a
 * bounded list in memory. Every request is answered with an ack telling whether the report was
 * taken.
 */
#include "tools/test_server/lib/bug_reports.h"

#include "engine/util/utf8.h"

namespace zv::testsrv {
namespace {

constexpr size_t MAX_REPORTS = 1000;
constexpr size_t MAX_MESSAGE_CHARS = 500;

std::string ack(bool ok, const std::string& message) {
  return s2c_frame("S2C_BUG_REPORT_ACK", {{"ok", ok}, {"message", message}});
}

}  // namespace

std::vector<BugReportRecord> BugDesk::reports() const {
  // The caller gets a copy made under the lock and can read it while the handler keeps adding.
  std::lock_guard lock(mu_);
  return reports_;
}

void BugDesk::add(BugReportRecord r) {
  std::lock_guard lock(mu_);
  // At 1000 stored reports the oldest goes first, so the list never grows past the limit.
  if (reports_.size() >= MAX_REPORTS) reports_.erase(reports_.begin());
  reports_.push_back(std::move(r));
}

std::shared_ptr<BugDesk> install_bug_reports(TestServer& server) {
  auto desk = std::make_shared<BugDesk>();
  TestServer* srv = &server;
  server.set_op_handler("C2S_REPORT_BUG", [desk, srv](ClientId from, const ClientFrame& f) {
    const std::string user = srv->account_of(from);
    if (user.empty()) return OpReply::one(ack(false, "Please sign in first."));
    const std::string message = trimmed(jstr(f.d, "message"));
    // Measured after trimming, so padding does not help: two letters among spaces count as 2 and
    // are refused.
    if (utf8_length(message) < 4) return OpReply::one(ack(false, "Report too short."));
    Json d = {{"message", utf8_truncate(message, MAX_MESSAGE_CHARS)},
              {"uiState", utf8_truncate(jstr(f.d, "uiState"), 64)},
              {"trackId", utf8_truncate(jstr(f.d, "trackId"), 64)},
              {"kartId", jint(f.d, "kartId", 0)},
              {"buildVer", utf8_truncate(jstr(f.d, "buildVer"), 32)}};
    desk->add({user, std::move(d)});
    const std::string n = std::to_string(desk->reports().size());
    return OpReply::one(ack(true, "Report #" + n + " received. Thank you!"));
  });
  return desk;
}

}  // namespace zv::testsrv
