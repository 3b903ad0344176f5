// core/net.h: the Net service. It owns the op session with the game server (one WebSocket
// carrying JSON ops), the two tokens, the player profile, the HTTP account API, the stored guest
// credential and the links to the server's portal pages.
//
// Everything runs on the game thread. The frame calls poll_connection(delta) once; HTTP replies
// arrive when the frame polls the shared HttpClient (AssetMgr uses the same client).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/http.h"
#include "engine/net/websocket.h"
#include "engine/platform/clock.h"
#include "engine/platform/host_page.h"
#include "engine/platform/password_vault.h"
#include "engine/platform/storage.h"
#include "engine/util/json.h"
#include "engine/util/signal.h"

#ifndef ZV_WEB_ORIGIN
#define ZV_WEB_ORIGIN "https://play.zorvik.net"
#endif
#ifndef ZV_WS_DIRECT_URL
#define ZV_WS_DIRECT_URL "wss://ws.zorvik.net/ws"
#endif
#ifndef ZV_IS_STORE_BUILD
#define ZV_IS_STORE_BUILD 0
#endif

namespace zv {

// The server's addresses. The direct socket endpoint is used only while `base_url` contains the
// host name of `default_origin`; otherwise the socket on `base_url` itself is used.
struct NetEndpoints {
  std::string default_origin = ZV_WEB_ORIGIN;    // the built-in origin (https)
  std::string direct_ws_url = ZV_WS_DIRECT_URL;  // the dedicated socket host (wss, path /ws)
};

// What Net is built from; tests pass a ManualClock and fakes. Everything referenced outlives Net.
struct NetDeps {
  platform::Clock& clock;
  net::HttpClient& http;
  net::WebSocketFactory make_socket;   // a fresh socket for every connect
  platform::UserStorage& storage;      // the per-user data folder (native guest.json)
  platform::PasswordVault& vault;      // seals the stored guest password
  platform::HostPage* host = nullptr;  // the web page; null natively
  NetEndpoints endpoints{};
  std::function<std::string()> lang;  // lang of I18n, "vi" or "en"; "vi" when unset
  std::function<void(const std::string&)> sync_profile_lang;  // I18n's hook; may be unset
  std::function<bool(const std::string&)> open_url;  // the system browser; platform::open_url
};

// An op waiting for the session.
struct PendingOp {
  std::string op;
  Json d;
};

class Net {
 public:
  static constexpr bool IS_STORE_BUILD = ZV_IS_STORE_BUILD != 0;
  static constexpr size_t MAX_PENDING_OPS = 8;
  static constexpr double DIRECT_CONNECT_TIMEOUT_SEC = 2.6;
  static constexpr double FALLBACK_CONNECT_TIMEOUT_SEC = 10.0;  // the fallback never hangs
  static constexpr double RECONNECT_DELAY_SEC = 1.6;
  static constexpr double PING_INTERVAL_SEC = 3.0;
  static constexpr size_t WS_INBOUND_BYTES = 2u * 1024 * 1024;
  static constexpr size_t WS_OUTBOUND_BYTES = 512u * 1024;
  static constexpr int HTTP_TIMEOUT_MS = 20000;
  static constexpr size_t HTTP_REPLY_MAX_BYTES = 1u << 20;  // a longer reply is a network error
  static constexpr const char* GUEST_FILE = "guest.json";
  static constexpr const char* GUEST_WEB_KEY = "zorvik_guest_cred";

  explicit Net(NetDeps deps);
  ~Net();
  Net(const Net&) = delete;
  Net& operator=(const Net&) = delete;

  // Start-up
  // Once, before the main scene: on the web takes the page origin (https, or http on loopback)
  // and the `ref` id, then derives the socket addresses.
  void init_net();

  // Op session
  // Starts a new socket attempt, replacing the current socket; a refused start changes nothing.
  void connect_ws(bool is_resume = false);
  // Sends one op now, queues it while the socket is down and a token is held, or drops it (false).
  // A drop inside a session (the offline queue full, the socket's outbound buffer full) counts in
  // _ops_dropped; a run of buffer refusals logs one line, and one when sending works again.
  bool send_op(const std::string& op, const Json& d = Json::object());
  // Sends one op whose payload keys go out in their given order (the race input); dropped (false)
  // while the socket is not open, never queued; a frame the socket refuses counts as a drop.
  bool send_op_ordered(const std::string& op, const OrderedJson& d);
  // Per frame: the socket's state, incoming ops, ping, fallback, reconnect, HTTP time-outs.
  void poll_connection(double delta);
  // Ends the session: tokens, profile and queue cleared, socket closed with no reconnect.
  void end_session();
  bool token_held() const { return !auth_token.empty() || !resume_token.empty(); }

  // Account API (results arrive as auth_result / account_action_result)
  void http_login(const std::string& username, const std::string& password);
  void http_register(const std::string& username, const std::string& password,
                     const std::string& nickname, const std::string& gender);
  // Re-logs in with the stored guest credential, or creates a new guest.
  void http_guest_login();
  void http_link_account(const std::string& username, const std::string& password,
                         const std::string& nickname);
  void http_delete_account();

  // Guest credential
  void clear_saved_guest();
  // The stored credential {u, p} with the password opened; nullopt when none is valid. A
  // plain-text password from an older build is accepted and re-sealed in place.
  std::optional<std::pair<std::string, std::string>> load_saved_guest();

  // Portal links
  // Opens base_url + subpath with lang, user and extra_query; nothing for top-up in store builds.
  void open_portal_url(const std::string& subpath, const std::string& extra_query = "");
  // Opens an http or https address in a browser tab; anything else is refused (false).
  bool open_external_url(const std::string& url);

  // Ops whose payload the listener decodes from the frame's text itself (the race snapshot, 30
  // a second, without a document): for those, `handler(op, d_text)` runs in place of the parse
  // and packet_received. It returns false to leave the frame to them after all. Frames whose
  // payload may carry a profile or a resume token always take the usual path.
  using RawOpHandler = std::function<bool(const std::string& op, std::string_view d_text)>;
  void set_raw_op_handler(std::vector<std::string> ops, RawOpHandler handler);

  // Events
  Signal<const std::string&, const Json&> packet_received;  // (op, d), every incoming op
  // (op, d as text), every op the raw-op handler took in place of packet_received.
  Signal<const std::string&, std::string_view> raw_op_taken;
  Signal<bool, const Json&> auth_result;                                // (ok, AuthReply)
  Signal<const std::string&, bool, const Json&> account_action_result;  // ("link"/"delete", ..)
  Signal<const std::string&> op_sent;  // (op) every op handed to send_op, sent or queued
  Signal<> ws_connected;               // a socket first seen open
  Signal<> ws_disconnected;            // an opened socket seen closed
  Signal<> session_ended;              // end_session ran: tokens, profile and socket are gone

  // Session state (read by the whole client)
  std::string base_url;           // the server's origin, no trailing "/"
  std::string ws_url;             // the direct endpoint, or fallback_ws_url off the game's origin
  std::string fallback_ws_url;    // base_url as ws(s)://.../ws
  bool using_direct_ws = true;    // only ever falls from true to false
  std::string auth_token;         // session token of the signed-in account, "" when none
  std::string resume_token;       // resume token of the op session, "" when none
  Json profile = Json::object();  // the PlayerProfile, replaced whole, never edited
  int ping_ms = 0;                // smoothed round trip, 1..9999 ms; 0 until the first pong
  bool pending_resume = false;    // the current attempt is a resume
  int64_t url_ref_uid = 0;        // referral uid from the web page's `ref`, 0 when none

  double _ws_connect_elapsed = 0.0;         // seconds the current attempt has spent connecting
  std::unique_ptr<net::WebSocket> _ws;      // the current socket; a fresh one per connect
  bool _ws_active = false;                  // a connect started and its socket not yet seen closed
  bool _was_open = false;                   // the current socket has been seen open
  double _reconnect_timer = 0.0;            // seconds until the next reconnect, 0 when not armed
  double _ping_timer = 0.0;                 // seconds since the last ping, 0..3.0
  int64_t _seq = 0;                         // number of the last op sent; never reset
  std::vector<PendingOp> _pending_ops;      // at most 8, oldest first, sent after the next welcome
  bool _retrying_guest_from_saved = false;  // the request in flight re-logs the stored guest
  uint64_t _ops_dropped = 0;  // ops lost inside a session (queue or buffer full); never reset

 private:
  bool note_drop(const std::string& op, const char* why);  // counts, logs a run's first; false
  bool note_sent();                                        // ends a run of drops; true
  enum class PostMode { auth, guest, link, del };
  struct InFlight {
    net::HttpRequestId id = 0;
    uint64_t deadline_ms = 0;  // clock ticks at which it is given up
    PostMode mode = PostMode::auth;
  };

  std::string lang() const;
  void _post_json(const std::string& route, const Json& body, PostMode mode);
  void _on_http_done(PostMode mode, const net::HttpResponse& res);
  void _handle_auth_reply(PostMode mode, bool ok, bool refused, const Json& reply);
  void _post_guest_create();
  void _save_guest_credential(const std::string& u, const std::string& p);
  // Moves a stored guest record whose password this run's vault cannot open to a free name
  // beside it ("guest.json.unopened-1", ...); false when it is there and could not be moved.
  bool _keep_unopened_guest_aside();
  void _expire_http_requests();

  void _poll_open(double delta);
  bool _read_waiting_frames();  // dispatches every waiting frame; false once the socket changed
  void _poll_connecting(double delta);
  void _on_socket_closed();
  void _note_outage(bool was_open, const std::string& why);
  void _dispatch_incoming(const Json& pkt);
  // The raw-op path for one frame's text: true when it was handled whole (batches included).
  bool _dispatch_raw_frame(std::string_view text);
  bool _raw_op(const std::string& op, std::string_view d_text);
  void _handle_single_op(const std::string& op, const Json& d);
  void _derive_ws_urls();
  void _pick_up_web_page();
  bool _open_in_browser(const std::string& url);

  NetDeps deps_;
  std::vector<std::string> raw_ops_;  // ops the raw handler takes
  RawOpHandler raw_handler_;
  uint64_t socket_gen_ = 0;  // grows whenever _ws is replaced or dropped
  bool dropping_ = false;    // the last op handed over was lost; a success clears it
  bool in_outage_ = false;   // a lost or unreachable session was reported and has not come back
  int outage_attempts_ = 0;  // connect attempts that failed in the current outage
  uint64_t next_request_key_ = 0;
  std::vector<std::pair<uint64_t, InFlight>> requests_;         // in-flight account calls by key
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // HTTP callbacks check it
};

// Helpers with no state, shared by Net and its tests.
// ws(s)://host/ws from an http(s) origin.
std::string ws_url_from_origin(const std::string& origin);
// True for https, or http on a loopback host (127.0.0.0/8, ::1, localhost).
bool is_secure_or_loopback_origin(const std::string& origin);
// True for an http:// or https:// address with a host.
bool is_http_or_https_url(const std::string& url);
// The `ref` query parameter of a page address as a uid; 0 when absent or not an integer.
int64_t parse_ref_uid(const std::string& href);
// encodeURIComponent: every byte but A-Z a-z 0-9 - _ . ! ~ * ' ( ) as %XX.
std::string uri_encode_component(std::string_view s);
// The portal address for open_portal_url; "" when nothing opens (top-up in a store build).
std::string make_portal_url(const std::string& base_url, const std::string& subpath,
                            const std::string& extra_query, const std::string& lang,
                            const std::string& username, bool is_store_build);

}  // namespace zv
