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

class PosixPlaceLock final : public PlaceLock {
 public:
  PosixPlaceLock(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  PosixPlaceLock(const PosixPlaceLock&) = delete;
  PosixPlaceLock& operator=(const PosixPlaceLock&) = delete;
  ~PosixPlaceLock() override {
    ::unlink(path_.c_str());
    ::close(fd_);
  }

 private:
  int fd_;
  std::string path_;
};

bool Lock(int fd) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

// Whether `fd` is still the file named `path`: a holder that was releasing the lock when this
// opener came may have removed that name, and a lock on a removed file keeps nobody out.
bool StillNamed(int fd, const std::string& path) {
  struct stat mine {};
  struct stat named {};
  return ::fstat(fd, &mine) == 0 && ::stat(path.c_str(), &named) == 0 &&
         mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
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

}  // namespace lintwick::platform
