// Durability on POSIX systems. Finishing a staged file starts its write-out (sync_file_range);
// the wait for it comes later, once for the whole operation. ext4 and XFS keep one ordered
// journal of metadata: the fsync of a file created after the others' write-out has ended commits
// their sizes and places too, and flushes the disk's cache over their data, so one fsync stands
// for all. Elsewhere each file gets its own fdatasync. No call here waits for what other programs
// have written, as syncfs would.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"
#include "platform/write_out.h"

namespace lintwick::platform {

namespace {

constexpr long kExt4Magic = 0xEF53;
constexpr long kXfsMagic = 0x58465342;

// Closes the descriptor on every path out.
class Descriptor {
 public:
  Descriptor(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC)) {
    if (fd_ < 0) throw OsError(errno);
  }
  ~Descriptor() { ::close(fd_); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool JournalsMetadataInOrder(int fd) {
  struct statfs fs {};
  if (::fstatfs(fd, &fs) != 0) return false;
  const auto magic = static_cast<long>(fs.f_type);
  return magic == kExt4Magic || magic == kXfsMagic;
}

void Retrying(int (*call)(int), int fd) {
  while (call(fd) != 0) {
    if (errno != EINTR) throw OsError(errno);
  }
}

}  // namespace

void WaitForWriteOutOf(const std::string& path) {
  const Descriptor file(path, O_RDONLY);
  if (!JournalsMetadataInOrder(file.get())) {
    Retrying(::fdatasync, file.get());
    return;
  }
  constexpr unsigned kWriteAndWait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  while (::sync_file_range(file.get(), 0, 0, kWriteAndWait) != 0) {
    if (errno != EINTR) throw OsError(errno);
  }
}

void FlushFile(const std::string& path) {
  const Descriptor file(path, O_RDONLY);
  Retrying(::fsync, file.get());
}

void FlushFolder(const std::string& path) {
  const Descriptor folder(path, O_RDONLY | O_DIRECTORY);
  Retrying(::fsync, folder.get());
}

void AppendDurably(const std::string& path, std::string_view bytes) {
  const Descriptor file(path, O_WRONLY | O_APPEND);
  while (!bytes.empty()) {
    const ssize_t n = ::write(file.get(), bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      throw OsError(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  Retrying(::fsync, file.get());
}

bool IsNotFound(const OsError& error) {
  return error.code() == ENOENT || error.code() == ENOTDIR;
}

}  // namespace lintwick::platform
