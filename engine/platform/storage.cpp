// Files on disk and in memory, written atomically through a temporary file and a rename.
#include "engine/platform/storage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/util/log.h"

namespace zv::platform {
namespace {

// Creates every missing folder of `dir` (an absolute or relative path), private to the user.
bool make_dirs(const std::string& dir) {
  // parent_of() gives "" for both "guest.json" and "/guest.json"; the folder is then the current
  // one or the root, and there is nothing to make.
  if (dir.empty()) return true;
  std::string path;
  size_t i = 0;
  // Makes one prefix per turn, parents first: "a/b" gives "a", then "a/b". The leading slash of
  // "/a" yields an empty prefix, which is skipped.
  while (i <= dir.size()) {
    size_t slash = dir.find('/', i);
    if (slash == std::string::npos) slash = dir.size();
    path = dir.substr(0, slash);
    if (!path.empty() && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    i = slash + 1;
  }
  // EEXIST above also covers a plain file of that name, so only this last check proves that `dir`
  // is a folder.
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string parent_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// write() may take only part of the bytes, so the loop goes on from where it stopped. A signal
// before any byte went out (EINTR) just repeats the call; an empty text succeeds without a write.
bool write_all(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n, left -= size_t(n);
  }
  return true;
}

}  // namespace

bool is_safe_relative_path(std::string_view rel) {
  if (rel.empty() || rel.front() == '/') return false;
  size_t start = 0;
  // `<=` lets the loop see the empty segment after a trailing slash: for "a/" the second turn
  // starts at 2, the size, and finds "", so the path is refused.
  while (start <= rel.size()) {
    size_t end = rel.find('/', start);
    if (end == std::string_view::npos) end = rel.size();
    std::string_view seg = rel.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    for (char c : seg)
      if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) return false;
    start = end + 1;
  }
  return true;
}

// An empty file gives an empty string; nullopt means that it could not be opened or that the read
// broke.
std::optional<std::string> read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream ss;
  ss << f.rdbuf();
  if (f.bad()) return std::nullopt;
  return ss.str();
}

// The old content stays in place until the rename, so a failure at any earlier step leaves `path`
// as it was.
bool write_file(const std::string& path, std::string_view bytes) {
  if (!make_dirs(parent_of(path))) {
    log_warn("storage", "cannot create the folder for %s", path.c_str());
    return false;
  }
  // The process id keeps two processes apart and the counter keeps two writes of one process
  // apart; O_EXCL then fails rather than reuse a leftover file. The name stays in the target's
  // folder because rename() cannot cross file systems.
  static std::atomic<unsigned> counter{0};
  std::string tmp = path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(counter++);
  // Private from the first byte: the file may hold sealed credentials.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    log_warn("storage", "cannot write %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  // The data must reach the disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  bool ok = write_all(fd, bytes) && ::fsync(fd) == 0;
  // close() comes first in the expression so that the descriptor is released even when the write
  // failed.
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    log_warn("storage", "cannot write %s: %s", path.c_str(), std::strerror(errno));
    ::unlink(tmp.c_str());
  }
  return ok;
}

// Trailing slashes go because each method joins with its own "/": "data//" becomes "data", while a
// lone "/" is kept.
FolderStorage::FolderStorage(std::string root) : root_(std::move(root)) {
  while (root_.size() > 1 && root_.back() == '/') root_.pop_back();
}

std::optional<std::string> FolderStorage::read(std::string_view rel) const {
  if (!is_safe_relative_path(rel)) return std::nullopt;
  return read_file(root_ + "/" + std::string(rel));
}

bool FolderStorage::write(std::string_view rel, std::string_view bytes) {
  if (!is_safe_relative_path(rel)) {
    log_warn("storage", "refused an unsafe path");
    return false;
  }
  return write_file(root_ + "/" + std::string(rel), bytes);
}

// False also when there was no such file, as in MemoryStorage.
bool FolderStorage::remove(std::string_view rel) {
  if (!is_safe_relative_path(rel)) return false;
  return ::unlink((root_ + "/" + std::string(rel)).c_str()) == 0;
}

bool FolderStorage::exists(std::string_view rel) const {
  if (!is_safe_relative_path(rel)) return false;
  struct stat st {};
  // Only a regular file counts; a folder of that name answers false.
  return ::stat((root_ + "/" + std::string(rel)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool FolderStorage::make_private(std::string_view rel) {
  if (!is_safe_relative_path(rel)) return false;
  return ::chmod((root_ + "/" + std::string(rel)).c_str(), 0600) == 0;
}

std::optional<std::string> MemoryStorage::read(std::string_view rel) const {
  if (!is_safe_relative_path(rel)) return std::nullopt;
  auto it = files.find(rel);
  if (it == files.end()) return std::nullopt;
  return it->second;
}

bool MemoryStorage::write(std::string_view rel, std::string_view bytes) {
  if (!is_safe_relative_path(rel)) return false;
  files[std::string(rel)] = std::string(bytes);
  return true;
}

// No path check is needed to look up a map key: a name that write() refuses is simply not found,
// unless a test seeded it into `files`.
bool MemoryStorage::remove(std::string_view rel) {
  auto it = files.find(rel);
  if (it == files.end()) return false;
  files.erase(it);
  return true;
}

bool MemoryStorage::exists(std::string_view rel) const { return files.find(rel) != files.end(); }

}  // namespace zv::platform
