// Where the per-user folder goes, under the XDG rules, whatever the environment holds.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/storage.h"

extern char** environ;

namespace zv::platform {
namespace {

struct FolderCase {
  const char* name;
  const char* xdg;  // XDG_DATA_HOME, null when unset
  const char* home;
  const char* want;
};

class UserFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UserFolder, FollowsTheXdgRules) {
  const FolderCase& c = GetParam();
  EXPECT_EQ(user_data_dir_for(c.xdg, c.home), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserFolder,
    ::testing::Values(
        FolderCase{"Unset", nullptr, "/home/kim", "/home/kim/.local/share/zorvik/zorvik"},
        FolderCase{"Absolute", "/data/kim/", "/home/kim", "/data/kim/zorvik/zorvik"},
        // An empty value means the default; a relative one is invalid and ignored.
        FolderCase{"Empty", "", "/home/kim", "/home/kim/.local/share/zorvik/zorvik"},
        FolderCase{"Relative", "share", "/home/kim/", "/home/kim/.local/share/zorvik/zorvik"},
        FolderCase{"DotRelative", "./x", "/home/kim", "/home/kim/.local/share/zorvik/zorvik"},
        FolderCase{"Root", "/", "/home/kim", "/zorvik/zorvik"},
        // No usable home either: a folder beside the working folder, never the root.
        FolderCase{"NoHome", "", "", "zorvik_data"},
        FolderCase{"RelativeHome", nullptr, "kim", "zorvik_data"}),
    [](const ::testing::TestParamInfo<FolderCase>& i) { return std::string(i.param.name); });

// The folder the client itself picks is computed once per run, so each environment is tried in
// a fresh copy of this test binary that only prints it.
TEST(UserFolderProbe, PrintsTheFolder) {
  if (!std::getenv("ZV_PRINT_USER_FOLDER")) GTEST_SKIP() << "run by UserFolderRun";
  std::printf("FOLDER=%s\n", user_data_dir().c_str());
}

std::string folder_in_child(const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<std::string> args = {"test_platform", "--gtest_filter=UserFolderProbe.*"};
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_copy = env;
  env_copy.push_back("ZV_PRINT_USER_FOLDER=1");
  for (auto& e : env_copy) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  if (rc == 0) waitpid(pid, nullptr, 0);
  size_t at = out.find("FOLDER=");
  return at == std::string::npos ? "" : out.substr(at + 7, out.find('\n', at) - at - 7);
}

TEST(UserFolderRun, AnEmptyOrRelativeXdgDataHomeMeansTheDefault) {
  EXPECT_EQ(folder_in_child({"HOME=/tmp/zv_home", "XDG_DATA_HOME="}),
            "/tmp/zv_home/.local/share/zorvik/zorvik");
  EXPECT_EQ(folder_in_child({"HOME=/tmp/zv_home", "XDG_DATA_HOME=rel/dir"}),
            "/tmp/zv_home/.local/share/zorvik/zorvik");
  EXPECT_EQ(folder_in_child({"HOME=/tmp/zv_home", "XDG_DATA_HOME=/tmp/zv_xdg"}),
            "/tmp/zv_xdg/zorvik/zorvik");
}

}  // namespace
}  // namespace zv::platform
