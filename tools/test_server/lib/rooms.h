// The test server's rooms: four channels, each with its rooms of six seats, run by the room ops
// the client sends. Every change goes back to the room's players as S2C_ROOM_STATE, a player who
// leaves or is kicked gets S2C_ROOM_LEFT, and the channel's players get S2C_ROOM_LIST whenever a
// room appears, goes or changes what its list entry shows.
//
// The ops it answers (d as the client sends it):
//   C2S_SELECT_CHANNEL {channelId}       -> S2C_CHANNEL_SELECTED {channelId, rooms}
//   C2S_ROOM_LIST {}                     -> S2C_ROOM_LIST {channelId, rooms}
//   C2S_ROOM_QUICK_JOIN {mode}           joins the first open room of that mode on the channel,
//                                        else creates one on a random track
//   C2S_ROOM_CREATE {mode, trackId}      a new room with the sender as host
//   C2S_ROOM_JOIN {roomId}               the first open seat; refused when full or racing
//   C2S_ROOM_LEAVE {}                    -> S2C_ROOM_LEFT; the first player left becomes host
//   C2S_ROOM_READY {}                    a guest's ready flag flips
//   C2S_ROOM_ADD_BOT {}                  host, not in "duel": a ready bot in the first open seat,
//                                        named "Bot N" (the lowest N free in the room), its
//                                        racer, kart, underglow and title drawn with the seed
//   C2S_ROOM_KICK {targetUid}            host: a player (told by S2C_ROOM_LEFT) or a bot goes
//   C2S_ROOM_TRANSFER_HOST {targetUid}   host: another player (not a bot) becomes host
//   C2S_ROOM_TOGGLE_LOCK {seat}          host: an empty seat closes or opens
//   C2S_ROOM_SET_MAP {trackId, mode?}    host: a known track or "RANDOM", and optionally a mode
//   C2S_RACE_START {}                    host, every guest ready: the race-start hook runs
// A player whose session closes keeps the seat for the resume window (30 s by default): a new
// session of the account (a resume or a sign-in) takes it back; after the window the seat is
// freed as by C2S_ROOM_LEAVE, a host's room passing to the next player. While a room races, the
// welcome of its players carries the race load as `activeRaceLoad` (see set_race_load).
// A refused op is answered by nothing, as the real server leaves the room as it was. A player in
// a room who joins, creates or quick-joins another leaves the first one.
//
// Thread-safety: the ops run on the server thread; the calls below may come from any thread. The
// room lock is never held while a frame is sent or a hook runs, so hooks may call back in.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tools/test_server/lib/race_sim.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testsrv {

// One racer of a room, as the race side needs it.
struct RoomMember {
  ClientId client = 0;  // the player's newest session; 0 for a bot
  int64_t uid = 0;      // bots have uids from 900001 up
  std::string nickname;
  bool bot = false;
  bool ready = false;
  int seat = 0;  // 0..5
  int64_t kart_id = 10020;
  std::string team;            // "blue" (even seats) or "red" (odd seats) in "cooper"; "" otherwise
  Json look = Json::object();  // a bot's variantKey, underpanId and title fields; {} for players
};

// A copy of one room, taken under the room lock.
struct RoomSnapshot {
  int64_t id = 0;
  std::string channel_id;  // a ChannelId
  std::string mode;        // a RaceMode
  std::string track_id;
  int laps = 2;
  int64_t host_uid = 0;
  bool racing = false;
  BotSkill bot_skill = BotSkill::middle;  // how fast the room's bots (and filler bots) drive
  std::vector<RoomMember> members;        // by seat, bots included
  Json state;                             // the RoomState record as the players were last sent it
  std::vector<ClientId> clients() const;  // the players' sessions (no bots)
};

// Called once for each C2S_RACE_START the room accepts, after the room is marked racing; `room`
// is the racing room (its `state` has status "racing"). It runs on the server
// thread without the room lock. The race side sends the race from here (S2C_RACE_LOAD to
// room.clients(), then its snapshots) and calls end_race(room.id) when the race is over.
using RaceStartHook = std::function<void(const RoomSnapshot& room)>;

class RoomServer {
 public:
  using Sender = std::function<bool(ClientId, const std::string&)>;  // false: session gone
  using ProfileOf = std::function<Json(ClientId)>;  // the session's profile; {} before sign-in
  RoomServer(Sender send, ProfileOf profile_of);
  ~RoomServer();

  // Wiring (by the server itself)
  void add_ops(std::map<std::string, OpHandler>& ops);  // the room rows of an op table
  // Notes a signed-in session and fills the welcome's `rooms` (its channel's list) and, when the
  // account sits in a room, `activeRoom`; the session becomes that seat's session.
  void fill_welcome(ClientId client, int64_t uid, Json& welcome);
  // Runs `fn` on the server thread after `delay`; set by the server before any session opens.
  void set_scheduler(std::function<void(Millis delay, std::function<void()> fn)> schedule);
  // A session ended: the seat its player holds waits the resume window, then is freed.
  void session_closed(ClientId client);
  void set_resume_window(Millis window);  // default 30 s; tests shorten it
  void set_seed(uint64_t seed);           // the draw of the bots' looks

  // Races
  // Replaces the race-start hook; null restores the default, which sends every player of the
  // room S2C_RACE_LOAD {room, countdownMs, checkpoints, racers} (bots included) and nothing more.
  void set_race_start_hook(RaceStartHook hook);
  // Puts a racing room back to waiting (guests not ready, bots ready) and sends its players
  // S2C_ROOM_STATE; false when there is no such room.
  bool end_race(int64_t room_id);
  static Json default_race_load(const RoomSnapshot& room);  // what the default hook sends
  // The load of the race a racing room runs, sent in its players' welcomes until end_race.
  void set_race_load(int64_t room_id, const Json& load);
  // Bot speed of one room; false when there is no such room. New rooms take the default.
  bool set_bot_skill(int64_t room_id, BotSkill skill);
  void set_default_bot_skill(BotSkill skill);

  // Duels
  // A "duel" room on the host's channel with a random track and the stake, the host in seat 0
  // and the guest ready in seat 1 (each leaving the room they sat in); both are sent
  // S2C_ROOM_STATE and the channel its list. `client`, `uid`, `nickname` and `kart_id` of each
  // member are read. The room's id; 0 when a uid is 0 or both are the same.
  int64_t open_duel_room(const RoomMember& host, const RoomMember& guest, int64_t stake_gold);

  // Looking
  std::optional<RoomSnapshot> room(int64_t room_id) const;
  std::optional<RoomSnapshot> room_of(int64_t uid) const;  // the room a player or bot sits in
  std::vector<RoomSnapshot> rooms() const;                 // every room, by id
  std::string channel_of(int64_t uid) const;               // "ch_rookie" until one is chosen
  Json room_list(const std::string& channel_id) const;     // the channel's RoomSummary list
  ClientId session_of(int64_t uid) const;  // the player's newest session, 0 when none

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv::testsrv
