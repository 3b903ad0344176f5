// Files in the per-user data folder and the packaged-asset root.
//
// Paths are relative ("packs/MAP3.glb", "guest.json"); an absolute path, a ".." segment, a
// backslash or an empty segment is refused, so outside data can never reach another file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv::platform {

// True for a safe relative path as described above.
bool is_safe_relative_path(std::string_view rel);

class UserStorage {
 public:
  virtual ~UserStorage() = default;
  virtual std::optional<std::string> read(std::string_view rel) const = 0;
  // Writes through a temporary file and a rename, so a crash never leaves half a file.
  virtual bool write(std::string_view rel, std::string_view bytes) = 0;
  virtual bool remove(std::string_view rel) = 0;
  virtual bool exists(std::string_view rel) const = 0;
  // Restricts the file to the user (0600) natively; a no-op in memory.
  virtual bool make_private(std::string_view rel) = 0;
};

// A real folder on disk (created on first write).
class FolderStorage final : public UserStorage {
 public:
  explicit FolderStorage(std::string root);
  std::optional<std::string> read(std::string_view rel) const override;
  bool write(std::string_view rel, std::string_view bytes) override;
  bool remove(std::string_view rel) override;
  bool exists(std::string_view rel) const override;
  bool make_private(std::string_view rel) override;
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// In-memory storage for tests; `files` is public so tests can inspect and seed it.
class MemoryStorage final : public UserStorage {
 public:
  std::optional<std::string> read(std::string_view rel) const override;
  bool write(std::string_view rel, std::string_view bytes) override;
  bool remove(std::string_view rel) override;
  bool exists(std::string_view rel) const override;
  bool make_private(std::string_view) override { return true; }
  std::map<std::string, std::string, std::less<>> files;
};

// The per-user data folder natively; FolderStorage creates it with its first file.
std::string user_data_dir();
// The folder for these values of XDG_DATA_HOME and HOME (either may be null): under
// XDG_DATA_HOME when it is absolute, else under HOME/.local/share; "zorvik_data" when neither is.
std::string user_data_dir_for(const char* xdg_data_home, const char* home);
// The packaged-asset root: the folder holding assets/ and data/, found relative to the executable
// (next to it, or the build's asset folder); ZV_ASSET_DIR is the fallback.
std::string asset_root();
// Reads a packaged file by its packaged path ("assets/ui/logo.png"); nullopt when absent or unsafe.
std::optional<std::string> read_asset(std::string_view rel);
// Reads any file by absolute path (tools and tests).
std::optional<std::string> read_file(const std::string& path);
bool write_file(const std::string& path, std::string_view bytes);

}  // namespace zv::platform
