// The room server's insides, shared by its model (rooms.cpp) and its op table (rooms_ops.cpp).
// Every *_locked call expects `mu` held; frames are queued in an Outbox and sent after unlocking.
#pragma once

#include <array>
#include <set>

#include "tools/test_server/lib/rooms.h"

namespace zv::testsrv {

// A track the server knows: its names as the room records carry them.
struct ServerTrack {
  const char* id;
  const char* name_en;
  const char* name_vi;
  int laps;
  int stars;
};
const std::vector<ServerTrack>& server_tracks();
const ServerTrack* find_server_track(const std::string& id);
bool is_race_mode(const std::string& mode);
bool is_channel_id(const std::string& id);

struct RoomSeatRec {
  int64_t uid = 0;
  std::string nickname;
  bool bot = false;
  bool ready = false;
  int64_t kart_id = 10020;
  Json look = Json::object();  // a bot's looks (BotLook::fields); {} for players
};

struct RoomRec {
  int64_t id = 0;
  std::string channel_id, mode, track_id, name;
  int64_t host_uid = 0;
  int64_t stake_gold = 0;
  bool racing = false;
  BotSkill bot_skill = BotSkill::middle;
  Json race_load;  // while racing: the load its players' welcomes carry; null otherwise
  std::array<std::optional<RoomSeatRec>, 6> seats;
  std::set<int> locked;
};

// Frames to send once the lock is gone, and a race to start.
struct Outbox {
  std::vector<std::pair<ClientId, std::string>> frames;
  std::optional<RoomSnapshot> race;
};

// Who sent an op: the signed-in player behind the session.
struct OpSender {
  ClientId client = 0;
  int64_t uid = 0;
  std::string nickname;
  int64_t kart_id = 10020;
};

struct RoomServer::Impl {
  Sender send;
  ProfileOf profile_of;
  mutable std::mutex mu;
  RaceStartHook race_hook;                 // null: the default race load
  std::map<int64_t, RoomRec> rooms;        // by id
  std::map<int64_t, std::string> channel;  // uid -> ChannelId
  std::map<int64_t, ClientId> session;     // uid -> newest session
  int64_t next_room_id = 101;
  int64_t next_bot_uid = 900001;
  size_t next_random_track = 0;
  uint64_t seed = 1;                                            // the bots' looks
  BotSkill default_skill = BotSkill::middle;                    // of new rooms
  Millis resume_window{30000};                                  // a dropped player's seat is kept
  std::function<void(Millis, std::function<void()>)> schedule;  // null: seats are kept

  // Runs one op: who sent it, then `fn` under the lock, then the frames and the race.
  OpReply run(ClientId client, const ClientFrame& f,
              void (Impl::*fn)(const OpSender&, const Json&, Outbox&));
  void flush(Outbox& out);

  // Model (lock held)
  RoomRec* room_of_locked(int64_t uid);
  std::string channel_locked(int64_t uid) const;
  int free_seat_locked(const RoomRec& r) const;  // -1 when none
  RoomRec& create_room_locked(const OpSender& who, const std::string& mode,
                              const std::string& track_id);
  bool seat_player_locked(RoomRec& r, const OpSender& who);
  // Takes a player or bot out; the first player left becomes host; an empty room goes.
  void remove_locked(int64_t room_id, int64_t uid);
  std::string pick_track_locked(const std::string& wanted);  // "" when unknown
  // Records
  Json state_locked(const RoomRec& r) const;    // RoomState
  Json summary_locked(const RoomRec& r) const;  // RoomSummary
  Json list_locked(const std::string& channel_id) const;
  RoomSnapshot snapshot_locked(const RoomRec& r) const;
  // Sending
  void send_state_locked(const RoomRec& r, Outbox& out) const;
  void send_left_locked(int64_t uid, Outbox& out) const;  // S2C_ROOM_LEFT with the list
  // S2C_ROOM_LIST to every player on the channel but `skip`.
  void send_list_locked(const std::string& channel_id, Outbox& out, int64_t skip = 0) const;
  // The resume window of `uid` on `client` ran out: its seat goes unless a new session came.
  void resume_window_over(int64_t uid, ClientId client);

  // Op handlers (lock held)
  void op_select_channel(const OpSender& who, const Json& d, Outbox& out);
  void op_list(const OpSender& who, const Json& d, Outbox& out);
  void op_quick_join(const OpSender& who, const Json& d, Outbox& out);
  void op_create(const OpSender& who, const Json& d, Outbox& out);
  void op_join(const OpSender& who, const Json& d, Outbox& out);
  void op_leave(const OpSender& who, const Json& d, Outbox& out);
  void op_ready(const OpSender& who, const Json& d, Outbox& out);
  void op_add_bot(const OpSender& who, const Json& d, Outbox& out);
  void op_kick(const OpSender& who, const Json& d, Outbox& out);
  void op_transfer_host(const OpSender& who, const Json& d, Outbox& out);
  void op_toggle_lock(const OpSender& who, const Json& d, Outbox& out);
  void op_set_map(const OpSender& who, const Json& d, Outbox& out);
  void op_race_start(const OpSender& who, const Json& d, Outbox& out);
  // Leaves the player's current room (if any) before a join or create.
  void leave_current_locked(const OpSender& who, Outbox& out);
};

}  // namespace zv::testsrv
