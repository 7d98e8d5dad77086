// A place's lock: an open-file-description write lock on a file of the lock's name. The system
// drops it with the process, however the process ends; a normal release removes the file first,
// while the lock still keeps others out.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

// Whether `fd` is still the file named `path`: a holder that was releasing the lock when this
// opener came may have removed that name, and a lock on a removed file keeps nobody out.
bool StillNamed(int fd, const std::string& path) {
  struct stat mine {};
  struct stat named {};
  return ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &named) == 0 &&
         mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

class PosixPlaceLock final : public PlaceLock {
 public:
  PosixPlaceLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  PosixPlaceLock(const PosixPlaceLock&) = delete;
  PosixPlaceLock& operator=(const PosixPlaceLock&) = delete;
  // The file goes by the name it has now: its folder may have been moved while it was held.
  ~PosixPlaceLock() override {
    ::unlink(StillNamed(fd_, path_) ? path_.c_str() : CurrentName().c_str());
    ::close(fd_);
  }

 private:
  // Linux names an open file's present path in /proc; "" when it cannot tell, or when the file
  // has no name left.
  std::string CurrentName() const {
    const std::string link = "/proc/self/fd/" + std::to_string(fd_);
    std::string name(4096, '\0');
    const ssize_t length = ::readlink(link.c_str(), name.data(), name.size());
    if (length <= 0 || static_cast<std::size_t>(length) == name.size()) return "";
    name.resize(static_cast<std::size_t>(length));
    return StillNamed(fd_, name) ? name : "";
  }

  int fd_;
  std::string path_;
};

bool Lock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

}  // namespace

std::unique_ptr<PlaceLock> PlaceLock::TryTake(const std::string& path) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int code = errno;
      throw OsError(code);
    }
    if (!Lock(fd)) {
      const int code = errno;
      ::close(fd);
      if (code == EAGAIN || code == EACCES) return nullptr;
      throw OsError(code);
    }
    if (StillNamed(fd, path)) return std::make_unique<PosixPlaceLock>(fd, path);
    ::close(fd);
  }
  return nullptr;
}

bool PlaceLock::IsHeld(const std::string& path) {
  // Reading is enough to ask: a lock's test needs no write access, and takes nothing.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  const bool held = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

}  // namespace lintwick::platform
