// A local game server for tests: the account API, track packs and the op session on 127.0.0.1.
//
// It runs on its own thread from construction to destruction. Every public call is thread-safe
// and may be made from the test thread or from inside a handler. Handlers run on the server
// thread, never with a lock held, so they may call back into the server freely.
//
// Everything the server does is a table entry that a test can replace:
//   HTTP   set_http_route("/api/v1/auth/login", handler)  exact path; "/packs/*" matches a prefix.
//          The defaults are the five account routes (over the built-in account store) and
//          "/packs/*" (in-memory packs from set_pack, then the packs folder). Unrouted: 404.
//          A handler returns an HttpReply: status, body, delay, or never answer.
//   Ops    set_op_handler("C2S_PING", handler); the defaults answer C2S_HANDSHAKE,
//          C2S_RESUME_SESSION, C2S_PING and the channel and room ops of rooms() (rooms.h);
//          any other op is only recorded unless the fallback
//          set_default_op_handler says otherwise. A handler returns an OpReply: frames to send
//          back (raw text, so anything goes), then optionally a close.
//   Silent set_silent(true): new HTTP requests and WebSocket upgrades are read but never
//          answered (for time-outs); set_ws_silent(true): open sessions record frames but the op
//          handlers are not run.
//   Push   send_text / send_op to one client (any text: batches, broken JSON, 2 MiB frames),
//          broadcast_op to every open session, push_system_notice (a notice or a loudspeaker
//          broadcast), expire_session (tokens revoked, then S2C_AUTH_ERROR to the account's
//          sessions, as the real server does), send_generated (a flood made one frame at a
//          time, each when the last has gone out), close_client (a clean close frame),
//          drop_client (the TCP connection just dies).
//   Welcome set_welcome_patch for every session, set_account_welcome for one account: a welcome
//          can carry an active room or a running race (sample_room / sample_race_load).
//   Look   client_frames / all_frames (the frames clients sent, decoded: the last
//          MAX_FRAMES_PER_SESSION of each session), http_requests.
//   Wait   wait_for_* helpers with a time-out, taking an optional `pump` that the waiting thread
//          calls every millisecond (poll your client from there: it lives on your thread).
//
// Frames are built with s2c_frame(op, d) -> {"op":..,"d":..} and batch_frame(frames).
//
// A typical test:
//   TestServer srv;                                   // 127.0.0.1, ephemeral port
//   auto acct = srv.add_account("kim", "secret1");    // or let the client register/guest
//   srv.set_op_handler("C2S_ROOM_QUICK_JOIN", [](ClientId, const ClientFrame& f) {
//     return OpReply::one(s2c_frame("S2C_ROOM_STATE", {{"room", {{"id", 7}}}}));
//   });
//   net.base_url = srv.http_origin(); ... net.http_login("kim", "secret1");
//   auto f = srv.wait_for_frame("C2S_HANDSHAKE", 2000ms, [&] { net.poll_connection(0.016); });
//   srv.send_text(srv.last_client(), batch_frame({...}));
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/json.h"

namespace zv::testsrv {

using ClientId = uint64_t;  // one per WebSocket session, from 1; never reused within a server
using Pump = std::function<void()>;
using FrameMaker = std::function<std::string(size_t index)>;
using Millis = std::chrono::milliseconds;

// One HTTP request as received. Header names are lower-case.
struct HttpRequestRecord {
  std::string method;
  std::string target;  // as sent, query included
  std::string path;    // target without the query
  std::map<std::string, std::string> headers;
  std::string body;
  Json json() const { return json_parse(body); }  // the body parsed; discarded when not JSON
  std::string header(const std::string& lower_name) const;  // "" when absent
  std::string bearer() const;  // the token of "Authorization: Bearer X", or ""
};

struct HttpReply {
  int status = 200;
  std::string body;
  std::string content_type = "application/json";
  std::vector<std::pair<std::string, std::string>> headers;
  int delay_ms = 0;           // wait this long before answering
  bool never_answer = false;  // keep the connection open and never answer
  static HttpReply json(int status, const Json& body);
};
using HttpHandler = std::function<HttpReply(const HttpRequestRecord&)>;

// One text frame a client sent, decoded. A frame that is not a JSON object has op "" and
// `valid` false (wait_for_frame("") finds it); `raw` always holds the text.
struct ClientFrame {
  ClientId client = 0;
  std::string op;
  int64_t seq = -1;  // -1 when absent or not an integer
  Json d = Json::object();
  std::string raw;
  bool valid = false;
};

struct OpReply {
  std::vector<std::string> frames;  // text frames sent back in order
  bool close = false;               // then close the session with close_code
  int close_code = 1000;
  static OpReply none() { return {}; }
  static OpReply one(std::string frame);
};
using OpHandler = std::function<OpReply(ClientId, const ClientFrame&)>;

// An account of the built-in store.
struct Account {
  int64_t uid = 0;
  std::string username;
  // The password as given to this server run (tests read it back); never written to the data
  // file, so "" for an account read from it. Sign-in checks the salted hash below.
  std::string password;
  std::string password_salt;  // 32 hex digits, drawn once per password
  std::string password_hash;  // PBKDF2-HMAC-SHA256 of the password with the salt, 64 hex digits
  std::string nickname;
  std::string gender = "M";
  bool guest = false;
  int64_t ref_uid = 0;
  std::string token;                    // session token; "" once revoked
  std::string resume_token;             // op-session resume token; "" once revoked
  Json profile_patch = Json::object();  // merged over the built profile
};

std::string s2c_frame(const std::string& op, const Json& d = Json::object());
// A RoomState as the server sends it: six seats, the host in seat 0, the other uids after it.
// `status` is "waiting" or "racing".
Json sample_room(int64_t room_id, const std::vector<int64_t>& uids, const std::string& status,
                 const std::string& mode = "speed", const std::string& track_id = "MAP12");
// A RaceLoad for that room: a short loop of checkpoints and one racer per seated uid.
Json sample_race_load(const Json& room);
std::string batch_frame(const std::vector<std::string>& frames);  // each must be a JSON object
std::string trimmed(const std::string& s);  // without ASCII white space at either end
// A loopback port that nothing listens on (bound once, then released): connects are refused.
uint16_t unused_port();

// Frames kept of each session: older ones are forgotten, so a long session's records stay bounded.
constexpr size_t MAX_FRAMES_PER_SESSION = 10000;

struct TestServerOptions {
  uint16_t port = 0;           // 0: an ephemeral port
  std::string packs_dir = "";  // "" serves in-memory packs only
  std::string web_dir = "";    // files served under /web/ (the browser client's page); "" for none
  // Accounts and guests are kept in DIR/accounts.json, read at start and written on each change;
  // "" keeps them in memory only. Session tokens are never written.
  std::string data_dir = "";
  int resume_window_ms = 30000;  // a dropped player's seat is kept this long for a resume
};

class RoomServer;  // rooms.h

class TestServer {
 public:
  explicit TestServer(TestServerOptions opts = {});
  ~TestServer();  // stops the thread and drops every connection
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  // Address
  bool ok() const;  // false when the port could not be bound (then port() is 0)
  uint16_t port() const;
  std::string http_origin() const;  // "http://127.0.0.1:PORT"
  std::string ws_url() const;       // "ws://127.0.0.1:PORT/ws"

  // HTTP routes
  void set_http_route(const std::string& path, HttpHandler handler);  // replaces; null removes
  void reset_http_routes();                                           // back to the defaults
  void set_pack(const std::string& name, std::string bytes);          // served as /packs/NAME.glb
  // Op handlers
  void set_op_handler(const std::string& op, OpHandler handler);  // replaces; null removes
  void set_default_op_handler(OpHandler handler);  // for ops without an entry; null: record only
  void reset_op_handlers();                        // back to the defaults
  void set_welcome_patch(const Json& patch);       // merged over every S2C_HANDSHAKE_OK/RESUME_OK d
  // Merged over this account's welcomes after the common patch; an empty object removes it.
  void set_account_welcome(const std::string& username, const Json& patch);
  // What runs for an op now (its entry, else the fallback), for wrapping it; null for nothing.
  OpHandler op_handler(const std::string& op) const;
  // Silence
  void set_silent(bool on);     // new HTTP requests and WebSocket upgrades go unanswered
  void set_ws_silent(bool on);  // open sessions stop running op handlers (frames still recorded)

  // Rooms: the channels and rooms behind the default room ops, and the race-start hook
  RoomServer& rooms();

  // Accounts (the store behind the default routes)
  Account add_account(const std::string& username, const std::string& password,
                      const std::string& nickname = "", bool guest = false);  // with tokens
  std::optional<Account> find_account(const std::string& username) const;
  std::vector<Account> accounts() const;  // every account, by username
  std::optional<Account> find_account_by_token(const std::string& token) const;
  std::optional<Account> find_account_by_uid(int64_t uid) const;
  void revoke_tokens(const std::string& username);   // later handshakes and resumes fail
  bool remove_account(const std::string& username);  // false when there was none
  void patch_profile(const std::string& username, const Json& patch);
  // Sends S2C_PROFILE_SYNC {profile} to each open session of the account; the sessions reached.
  size_t push_profile_sync(const std::string& username);
  // Adds the amounts (gold, coupons, exp, rankPoints; others ignored) to the account's profile,
  // levels and ranks it up from its totals, keeps it and sends the profile sync. False when
  // there is no such account.
  bool credit(const std::string& username, const Json& amounts);
  Json profile_of(const std::string& username) const;  // the profile the server would send
  // A model's defaults for every profile: runs on each built profile, before the account's own
  // patch, with the server's lock held (it must not call the server). Run in the order added.
  void add_profile_layer(std::function<void(Json& profile)> layer);
  // A model's keys derived from the whole profile (the account's patch included): runs on each
  // built profile after the patch, with the server's lock held, in the order added.
  void add_profile_view(std::function<void(Json& profile)> view);

  // Pushing to clients; false when the client is not connected
  bool send_text(ClientId client, const std::string& text);
  bool send_op(ClientId client, const std::string& op, const Json& d = Json::object());
  size_t broadcast_op(const std::string& op, const Json& d = Json::object());  // sessions reached
  // S2C_SYSTEM_NOTICE {text, broadcast}: a chat-log notice, or with `broadcast` the loudspeaker.
  bool push_system_notice(ClientId client, const std::string& text, bool broadcast = false);
  // Revokes the account's tokens, then sends S2C_AUTH_ERROR {message} to each of its open
  // sessions (left open: the client decides). Returns the sessions told.
  size_t expire_session(const std::string& username,
                        const std::string& message = "Session expired.");
  // Sends make(0) .. make(count - 1) after what is queued, each made once the one before has
  // been written, so a flood of gigabytes never sits in the server (make runs on its thread).
  bool send_generated(ClientId client, size_t count, FrameMaker make);
  bool close_client(ClientId client, int code = 1000, const std::string& reason = "");
  bool drop_client(ClientId client);

  // Inspection
  std::vector<ClientId> clients() const;  // open sessions, oldest first
  ClientId last_client() const;           // the newest session ever opened, 0 when none
  // The account a session signed in as (by handshake or resume), "" when none yet.
  std::string account_of(ClientId client) const;
  std::vector<ClientId> clients_of(const std::string& username) const;  // open ones, oldest first
  std::vector<ClientFrame> client_frames(ClientId client) const;
  std::vector<ClientFrame> all_frames() const;  // every client, arrival order
  std::vector<ClientFrame> frames_with_op(const std::string& op) const;
  std::vector<HttpRequestRecord> http_requests() const;
  std::vector<HttpRequestRecord> http_requests_to(const std::string& path) const;
  void clear_records();  // forgets frames and requests (not clients)

  // Waiting; each returns as soon as the condition holds or the time-out passes
  // The newest open session with an id above `after`; 0 on time-out.
  ClientId wait_for_client(Millis timeout, const Pump& pump = {}, ClientId after = 0);
  bool wait_for_client_count(size_t count, Millis timeout, const Pump& pump = {});
  // The first recorded frame with this op at index >= `from` of all_frames(); nullopt on time-out.
  std::optional<ClientFrame> wait_for_frame(const std::string& op, Millis timeout,
                                            const Pump& pump = {}, size_t from = 0);
  bool wait_for_frame_count(size_t count, Millis timeout, const Pump& pump = {});
  std::optional<HttpRequestRecord> wait_for_http_request(const std::string& path, Millis timeout,
                                                         const Pump& pump = {});
  bool wait_until(const std::function<bool()>& pred, Millis timeout, const Pump& pump = {});

  struct State;  // tables, accounts and records, in server_state.h
  struct Impl;   // sockets (Beast), in test_server.cpp

 private:
  std::unique_ptr<State> state_;
  std::unique_ptr<Impl> impl_;  // declared last: stopped before the state it calls goes away
};

}  // namespace zv::testsrv
