// Stored files: safe relative paths, atomic writes, and where the folders are found.
#include "engine/platform/storage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>

#include "platform/storage_test_util.h"

namespace zv::platform {
namespace {

// Runs one table of good and bad paths through the path check, both storage classes and the asset
// reader, so that a rule drifting apart in one of them fails as a named case. The remaining tests
// compare FolderStorage with what is really on disk, put MemoryStorage through similar calls
// without a disk, and look up the asset and user folders.
struct PathCase {
  const char* name;
  const char* path;
  bool safe;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// Two dots are refused only as a whole segment, so a..b passes. The rule does not work out where a
// path ends up: packs/.. would stay inside the folder and is refused all the same.
const PathCase PATH_CASES[] = {
    {"file", "guest.json", true},
    {"nested", "packs/MAP3.glb", true},
    {"dots_inside_name", "a..b/c.d", true},
    {"empty", "", false},
    {"absolute", "/etc/passwd", false},
    {"parent", "../x", false},
    {"parent_inside", "packs/../../x", false},
    {"dot", "./x", false},
    {"trailing_parent", "packs/..", false},
    {"backslash", "packs\\..\\x", false},
    {"empty_segment", "packs//x", false},
    {"trailing_slash", "packs/", false},
    {"control_byte", "a\nb", false},
};

class SafePath : public ::testing::TestWithParam<PathCase> {};

TEST_P(SafePath, RefusesEscapes) {
  const PathCase& c = GetParam();
  EXPECT_EQ(is_safe_relative_path(c.path), c.safe);
  // Every store and the asset reader apply the same rule.
  MemoryStorage mem;
  EXPECT_EQ(mem.write(c.path, "x"), c.safe);
  test::TempDir dir;
  // The user folder does not exist yet, so the safe cases also show that write creates missing
  // folders, packs included.
  FolderStorage folder(dir.path() + "/user");
  EXPECT_EQ(folder.write(c.path, "x"), c.safe);
  if (!c.safe) {
    EXPECT_EQ(folder.read(c.path), std::nullopt);
    EXPECT_EQ(read_asset(c.path), std::nullopt);
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique,
// which binds the name column of the table.
INSTANTIATE_TEST_SUITE_P(Table, SafePath, ::testing::ValuesIn(PATH_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FolderStorage, WritesAtomicallyIntoPrivateFiles) {
  test::TempDir dir;
  FolderStorage s(dir.path() + "/data/");
  EXPECT_FALSE(s.exists("packs/MAP3.glb"));
  // The length is given because the data holds a zero byte. Without it the string would stop after
  // the four bytes of glTF.
  ASSERT_TRUE(s.write("packs/MAP3.glb", std::string("glTF\0\1\2", 7)));
  EXPECT_EQ(s.read("packs/MAP3.glb"), std::string("glTF\0\1\2", 7));
  ASSERT_TRUE(s.write("packs/MAP3.glb", "second"));
  EXPECT_EQ(s.read("packs/MAP3.glb"), "second");
  EXPECT_EQ(test::count_files(dir.path()), 1u) << "no temporary file is left behind";

  struct stat st {};
  ASSERT_EQ(::stat((s.root() + "/packs/MAP3.glb").c_str(), &st), 0);
  // The mask strips the file type bits, leaving read and write for the owner and nothing for
  // anyone else.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A write that cannot land leaves the old file as it was.
  ASSERT_TRUE(s.write("saved_accounts.json", "[1]"));
  // A non-empty folder now sits where the file should go, so it cannot be replaced by a file.
  std::filesystem::create_directories(s.root() + "/guest.json/blocker");
  EXPECT_FALSE(s.write("guest.json", "{}"));
  EXPECT_EQ(s.read("saved_accounts.json"), "[1]");
  // MAP3.glb and saved_accounts.json. A third file would be a temporary one left by the failed
  // write.
  EXPECT_EQ(test::count_files(dir.path()), 2u);

  EXPECT_TRUE(s.remove("packs/MAP3.glb"));
  EXPECT_FALSE(s.exists("packs/MAP3.glb"));
  EXPECT_FALSE(s.remove("packs/MAP3.glb"));
  EXPECT_EQ(s.read("packs/MAP3.glb"), std::nullopt);
  EXPECT_FALSE(s.exists("guest.json")) << "a folder is not a stored file";
}

TEST(MemoryStorage, BehavesLikeAFolder) {
  MemoryStorage s;
  EXPECT_EQ(s.read("a.json"), std::nullopt);
  EXPECT_TRUE(s.write("a.json", "1"));
  EXPECT_TRUE(s.exists("a.json"));
  EXPECT_EQ(s.read("a.json"), "1");
  EXPECT_TRUE(s.make_private("a.json"));
  EXPECT_TRUE(s.remove("a.json"));
  EXPECT_FALSE(s.remove("a.json"));
  EXPECT_TRUE(s.files.empty());
}

TEST(Folders, FindTheBuildAssetsAndAUserFolder) {
  std::string root = asset_root();
  EXPECT_TRUE(std::filesystem::is_directory(root + "/assets")) << root;
  auto font = read_asset("assets/fonts/NotoSans-Regular.ttf");
  ASSERT_TRUE(font.has_value());
  EXPECT_GT(font->size(), 10000u);
  EXPECT_EQ(read_asset("assets/no_such_file.png"), std::nullopt);
  EXPECT_FALSE(user_data_dir().empty());
}

}  // namespace
}  // namespace zv::platform
