// The test server's bug desk: C2S_REPORT_BUG from a signed-in session is kept in memory with its
// fields and answered with S2C_BUG_REPORT_ACK {ok, message}; a report whose message (trimmed) has
// fewer than 4 characters, or from a session that has not signed in, is refused.
//
//   auto desk = install_bug_reports(server);
//   ... desk->reports().back().d["trackId"]
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct BugReportRecord {
  std::string username;  // the account the session signed in as
  Json d;  // message (trimmed, at most 500 characters), uiState, trackId, kartId, buildVer
};

class BugDesk {
 public:
  std::vector<BugReportRecord> reports() const;  // oldest first; thread-safe
  void add(BugReportRecord r);                   // keeps at most 1000

 private:
  mutable std::mutex mu_;
  std::vector<BugReportRecord> reports_;
};

// Sets the C2S_REPORT_BUG handler; the desk lives as long as either holder.
std::shared_ptr<BugDesk> install_bug_reports(TestServer& server);

}  // namespace zv::testsrv
