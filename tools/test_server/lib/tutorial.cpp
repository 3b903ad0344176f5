/*
 * Runs a solo tutorial race per account and pays for its first completion. Starting records the
 * account in a book shared by the three handlers; completing or leaving takes it out again and
 * stops the race under the recorded uid. The book's mutex covers just the map access and is
 * released before the race server is called.
 */
#include "tools/test_server/lib/tutorial.h"

#include <map>
#include <memory>
#include <mutex>

#include "tools/test_server/lib/rooms.h"

namespace zv::testsrv {
namespace {

// The accounts that started a tutorial and have not completed or left it yet.
struct TutorialBook {
  std::mutex mu;
  std::map<std::string, int64_t> started;  // username -> uid
};

Json tutorial_room(int64_t uid, const Json& profile, const TutorialOptions& o) {
  Json room = solo_race_room(uid, profile, "Tutorial", o.track_id);
  room["laps"] = o.laps;
  return room;
}

}  // namespace

void install_tutorial(TestServer& server, RaceServer& races, TutorialOptions opts) {
  auto book = std::make_shared<TutorialBook>();
  server.set_op_handler(
      "C2S_TUTORIAL_START", [&server, &races, book, opts](ClientId c, const ClientFrame&) {
        const std::string user = server.account_of(c);
        const Json profile = server.profile_of(user);
        const int64_t uid = jint(profile, "id", 0);
        // Refusing uid 0 here lets the leave handler use 0 to mean that no tutorial was started.
        if (user.empty() || uid == 0) return OpReply::none();
        {
          std::lock_guard lock(book->mu);
          // Recorded before the race starts. Starting again overwrites the same entry, so an
          // account holds one at most.
          book->started[user] = uid;
        }
        races.start_tutorial(tutorial_room(uid, profile, opts), solo_racer(uid, profile), {uid, c});
        return OpReply::none();
      });

  server.set_op_handler("C2S_TUTORIAL_COMPLETE", [&server, &races, book, opts](ClientId c,
                                                                               const ClientFrame&) {
    const std::string user = server.account_of(c);
    int64_t uid = 0;
    {
      std::lock_guard lock(book->mu);
      auto it = book->started.find(user);
      if (it == book->started.end()) return OpReply::none();
      uid = it->second;
      // Finding and erasing under one lock makes a repeated completion find nothing, so one start
      // gets one answer.
      book->started.erase(it);
    }
    races.stop_tutorial(uid);
    const Json before = server.profile_of(user);
    // Read before the patch, which sets the flag together with the reward; a later completion then
    // sees it set and credits nothing.
    const bool first = !jbool(before, "tutorialDone", false);
    if (first)
      server.patch_profile(user, {{"gold", jint(before, "gold", 0) + opts.reward_gold},
                                  {"coupons", jint(before, "coupons", 0) + opts.reward_coupons},
                                  {"tutorialDone", true}});
    const std::string message = first ? "♦ Tutorial complete! +" +
                                            std::to_string(opts.reward_gold) + " Gold & +" +
                                            std::to_string(opts.reward_coupons) + " Coupons"
                                      : "♦ Tutorial complete!";
    return OpReply::one(s2c_frame(
        "S2C_TUTORIAL_REWARD", {{"message", message},
                                {"rooms", server.rooms().room_list(server.rooms().channel_of(uid))},
                                {"profile", server.profile_of(user)}}));
  });

  // Taken before the op is replaced, as the wrapper below must call the earlier handler and not
  // itself. It may be empty, in which case a leave gets no reply.
  OpHandler leave = server.op_handler("C2S_ROOM_LEAVE");
  server.set_op_handler("C2S_ROOM_LEAVE",
                        [&server, &races, book, leave](ClientId c, const ClientFrame& f) {
                          const std::string user = server.account_of(c);
                          int64_t uid = 0;
                          {
                            std::lock_guard lock(book->mu);
                            auto it = book->started.find(user);
                            if (it != book->started.end()) {
                              uid = it->second;
                              book->started.erase(it);
                            }
                          }
                          if (uid != 0) races.stop_tutorial(uid);
                          return leave ? leave(c, f) : OpReply::none();
                        });
}

}  // namespace zv::testsrv
