// A folder followed by its device and inode numbers: POSIX cannot keep a folder from being
// moved, but the open descriptor keeps the identity that its name may lose.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

class PosixFolderWatch final : public FolderWatch {
 public:
  explicit PosixFolderWatch(int fd) : fd_(fd) {}
  PosixFolderWatch(const PosixFolderWatch&) = delete;
  PosixFolderWatch& operator=(const PosixFolderWatch&) = delete;
  ~PosixFolderWatch() override { ::close(fd_); }

  bool IsAt(const std::string& path) const override {
    struct stat mine {};
    struct stat there {};
    if (::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &there) != 0) return false;
    // A deleted folder keeps its inode while it is open, but no longer has a link.
    return mine.st_dev == there.st_dev && mine.st_ino == there.st_ino && mine.st_nlink > 0;
  }

  // Linux names an open folder's present path in /proc; a deleted one has no link left.
  std::optional<std::string> CurrentPath() const override {
    struct stat mine {};
    if (::fstat(fd_, &mine) != 0 || mine.st_nlink == 0) return std::nullopt;
    const std::string link = "/proc/self/fd/" + std::to_string(fd_);
    std::string path(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) == path.size()) return std::nullopt;
    path.resize(static_cast<std::size_t>(length));
    return path;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<FolderWatch> FolderWatch::Open(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    throw OsError(code);
  }
  return std::make_unique<PosixFolderWatch>(fd);
}

}  // namespace lintwick::platform
