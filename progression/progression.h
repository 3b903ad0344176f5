// progression/progression.h: what is left of progression outside its dialogs: sharing a link and
// the tutorial entry. Each progression dialog family is an object of its own in this folder
// (Evolution, Quests, Leaderboard, Clans, Trade, Trials, RacerProfile, Settings, BugReport).
#pragma once

#include <string>

namespace zv {

class Main;

class Progression {
 public:
  explicit Progression(Main& m) : m_(m) {}
  // Sharing: the page's share on the web, the clipboard natively; then a toast with the link.
  void _share_url_native(const std::string& link, const std::string& title = "Zorvik");
  // The tutorial entry: outside races, marks the guide seen and asks for the tutorial race.
  void _open_tutorial_welcome_modal();

 private:
  Main& m_;
};

}  // namespace zv
