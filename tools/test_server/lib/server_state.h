// The test server's tables, account store and records, shared by the socket side (server
// thread) and the test-facing API (any thread). One mutex guards it all; handlers are copied out
// under the lock and run without it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "tools/test_server/lib/rooms.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

struct TestServer::State {
  State(std::string packs_dir, std::string web_dir);

  // Tables
  HttpHandler find_route(const std::string& path) const;  // exact, else longest "prefix*"
  OpHandler find_op(const std::string& op) const;         // entry, else the default handler
  void install_default_routes();
  void install_default_ops();
  void install_chat_ops_locked();  // C2S_CHAT_SEND echoed to the channel or the room (chat_routes)
  void install_account_ops_locked();  // C2S_UPDATE_CHARACTER: nickname and gender (account_ops)

  // Records (server thread); each wakes the waiters
  void record_request(const HttpRequestRecord& rec);
  void record_frame(const ClientFrame& frame);
  void client_opened(ClientId id);
  void client_closed(ClientId id);
  bool has_client(ClientId id) const;
  ClientId next_client_id() { return ++last_client_id_; }

  bool wait_until(const std::function<bool()>& pred, Millis timeout, const Pump& pump);

  // Account store helpers (lock held by the caller)
  Account* account_by_token_locked(const std::string& token);
  Account* account_by_resume_locked(const std::string& token);
  Account& create_account_locked(const std::string& username, const std::string& password,
                                 const std::string& nickname, bool guest);
  void issue_tokens_locked(Account& a);
  Json profile_locked(const Account& a) const;
  Json welcome_locked(const Account& a, ClientId client) const;
  Account* account_by_uid_locked(int64_t uid);

  // Passwords (server_state_accounts.cpp): a fresh salt and its hash; the check of a try.
  static void set_password(Account& a, const std::string& password);
  static bool password_matches(const Account& a, const std::string& password);
  // The data file (server_state_accounts.cpp). Loading reads DIR/accounts.json (a file that does
  // not read as ours is moved aside with one log line, and the store starts empty); saving
  // writes a temporary file and renames it over the old one. Both do nothing without a folder.
  void load_accounts();
  void save_accounts_locked() const;

  // Default handlers
  HttpReply auth_login(const HttpRequestRecord& req);
  HttpReply auth_register(const HttpRequestRecord& req);
  HttpReply auth_guest(const HttpRequestRecord& req);
  HttpReply auth_link(const HttpRequestRecord& req);
  HttpReply auth_delete(const HttpRequestRecord& req);
  HttpReply get_pack(const HttpRequestRecord& req);
  HttpReply get_web_file(const HttpRequestRecord& req);
  OpReply op_handshake(const ClientFrame& f, bool resume);

  mutable std::mutex mu;
  std::condition_variable cv;
  std::string packs_dir;
  std::string web_dir;
  std::string data_dir;  // "" keeps the accounts in memory only
  std::map<std::string, HttpHandler> routes;
  std::map<std::string, OpHandler> ops;
  OpHandler default_op;
  Json welcome_patch = Json::object();
  std::map<std::string, Json> account_welcome;     // by username, over welcome_patch
  std::map<ClientId, std::string> client_account;  // who each session signed in as
  std::map<std::string, std::string> packs;        // name -> bytes
  std::map<std::string, Account> accounts;         // by username
  int64_t next_uid = 100001;
  // The models' profile defaults, laid under every account's own patch.
  std::vector<std::function<void(Json&)>> profile_layers;
  std::vector<std::function<void(Json&)>> profile_views;  // after the account's patch
  std::vector<HttpRequestRecord> requests;
  std::deque<ClientFrame> frames;        // arrival order; per session the newest kept
  std::map<ClientId, size_t> frames_of;  // frames kept per session, <= MAX_FRAMES_PER_SESSION
  std::vector<ClientId> open_clients;
  ClientId last_opened = 0;
  std::atomic<bool> silent{false};
  std::atomic<bool> ws_silent{false};
  // Pushes a frame to a session; set by the server before its thread starts.
  std::function<bool(ClientId, const std::string&)> push;
  std::unique_ptr<RoomServer> rooms;  // channels and rooms, rows of the default op table

 private:
  std::atomic<ClientId> last_client_id_{0};
};

ClientFrame decode_client_frame(ClientId client, std::string raw);
std::string random_hex(size_t chars);

}  // namespace zv::testsrv
