// Files on POSIX systems. The hold on a file opened for reading is an open-file-description
// read lock; an opener first asks whether any other description holds a lock on the file and
// refuses it when one does, so two holders exclude each other as Windows' share mode 0 does.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

constexpr int kSharingViolation = EBUSY;
constexpr const char* kSharingViolationText =
    "The process cannot access the file because it is being used by another process.";

[[noreturn]] void ThrowErrno(int code) {
  throw OsError(code);
}

class PosixHeldFile final : public HeldFile {
 public:
  explicit PosixHeldFile(int fd) : fd_(fd) {}
  ~PosixHeldFile() override { ::close(fd_); }
  PosixHeldFile(const PosixHeldFile&) = delete;
  PosixHeldFile& operator=(const PosixHeldFile&) = delete;

  std::uint64_t Size() const override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) ThrowErrno(errno);
    return static_cast<std::uint64_t>(st.st_size);
  }

  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t length) const override {
    std::size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    while (done < length) {
      const ssize_t n = ::pread(fd_, out + done, length - done, static_cast<off_t>(offset + done));
      if (n < 0) {
        if (errno == EINTR) continue;
        ThrowErrno(errno);
      }
      if (n == 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  bool IsSameFile(const std::string& path) const override {
    struct stat mine {};
    struct stat other {};
    if (::fstat(fd_, &mine) != 0 || ::stat(path.c_str(), &other) != 0) return false;
    return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
  }

 private:
  int fd_;
};

// Holders mark a file with shared locks, as Windows' share modes would: a holder that shares
// with nobody locks every byte offset, one that admits other readers stops short of this one.
// So any lock at all means "held", and a lock here means "held against every opener".
constexpr off_t kExclusiveMark = off_t{1} << 62;

// Whether another opener has a lock on the bytes from `start` (to the end when `length` is 0).
bool LockedByAnotherOpener(int fd, off_t start = 0, off_t length = 0) {
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = start;
  probe.l_len = length;
  if (::fcntl(fd, F_OFD_GETLK, &probe) != 0) return false;
  return probe.l_type != F_UNLCK;
}

bool TakeReadLock(int fd, off_t length) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_len = length;
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0 || errno == EINVAL || errno == ENOLCK;
}

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Whether another opener holds the file at `path` so that it must not be replaced.
bool HeldByAnotherOpener(const std::string& path) {
  const int existing = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (existing < 0) return false;
  const bool held = LockedByAnotherOpener(existing);
  ::close(existing);
  return held;
}

// A file open for writing, closed at the latest when this goes.
class WrittenFile {
 public:
  explicit WrittenFile(int fd) : fd_(fd) {}
  WrittenFile(const WrittenFile&) = delete;
  WrittenFile& operator=(const WrittenFile&) = delete;
  ~WrittenFile() {
    if (fd_ >= 0) ::close(fd_);
  }

  void Write(const void* data, std::size_t length) {
    WriteAll(fd_, static_cast<const char*>(data), length);
  }
  // Starts writing the data to the disk without waiting, so that the wait before the commit
  // finds it written. A failure to start is met again by that wait.
  void StartWriteOut() { ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); }
  // Closes the file; a write the system had deferred may fail only now.
  void Close() {
    if (fd_ < 0) return;
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) ThrowErrno(errno);
  }

 private:
  int fd_;
};

class PosixStagingFile final : public StagingFile {
 public:
  explicit PosixStagingFile(int fd) : file_(fd) {}

  void Write(const void* data, std::size_t length) override { file_.Write(data, length); }
  void Finish() override {
    file_.StartWriteOut();
    file_.Close();
  }

 private:
  WrittenFile file_;
};

}  // namespace

std::string SystemErrorText(int code) {
  if (code == kSharingViolation) return kSharingViolationText;
  return std::strerror(code);
}

std::unique_ptr<HeldFile> HeldFile::Open(const std::string& path, Sharing sharing) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int code = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    ThrowErrno(code);
  }
  const bool refused = sharing == Sharing::kNone ? LockedByAnotherOpener(fd) || !TakeReadLock(fd, 0)
                                                 : LockedByAnotherOpener(fd, kExclusiveMark, 1) ||
                                                       !TakeReadLock(fd, kExclusiveMark);
  if (refused) {
    ::close(fd);
    throw OsError(kSharingViolation);
  }
  return std::make_unique<PosixHeldFile>(fd);
}

std::unique_ptr<StagingFile> StagingFile::Create(const std::string& path, bool* existed) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (existed != nullptr) *existed = fd < 0 && errno == EEXIST;
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) ThrowErrno(errno);
  return std::make_unique<PosixStagingFile>(fd);
}

void MoveToNewName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) ThrowErrno(errno);
  // A file system without the flag: a link cannot replace anything either, but only files
  // have links; a folder is renamed after a look at its new name.
  struct stat st {};
  if (::lstat(from.c_str(), &st) != 0) ThrowErrno(errno);
  if (!S_ISDIR(st.st_mode) && ::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return;
  }
  if (::lstat(to.c_str(), &st) == 0) ThrowErrno(EEXIST);
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno);
}

void MoveOverFile(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) ThrowErrno(errno);
}

void KeepAside(const std::string& path, const std::string& aside) {
  if (::link(path.c_str(), aside.c_str()) == 0) return;
  if (errno == EEXIST) ThrowErrno(errno);
  MoveToNewName(path, aside);
}

void CheckReplaceable(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno == ENOENT) return;
    ThrowErrno(errno);
  }
  if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR);
  // As opening it for writing would: the file's mode for this user, an immutable or
  // append-only mark, a file system mounted read-only. A link is replaced, not followed.
  if (!S_ISLNK(st.st_mode) && ::access(path.c_str(), W_OK) != 0) ThrowErrno(errno);
  if (HeldByAnotherOpener(path)) throw OsError(kSharingViolation);
}

void CheckCreatable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) ThrowErrno(EISDIR);
    CheckReplaceable(path);
  } else if (errno != ENOENT) {
    ThrowErrno(errno);
  }
  // The file is created, or its replacement renamed into place, in its folder.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  if (::stat(folder.c_str(), &st) != 0) ThrowErrno(errno);
  if (!S_ISDIR(st.st_mode)) ThrowErrno(ENOTDIR);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) ThrowErrno(errno);
}

bool PathExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

bool FolderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

CreateFolderResult CreateFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0777) == 0) return CreateFolderResult::kCreated;
  return errno == EEXIST ? CreateFolderResult::kAlreadyExists : CreateFolderResult::kFailed;
}

int RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

void RemoveEmptyFolder(const std::string& path) {
  ::rmdir(path.c_str());
}

}  // namespace lintwick::platform
