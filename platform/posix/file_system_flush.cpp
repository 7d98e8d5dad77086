// syncfs shared among the threads of the process. A caller needs a flush that starts after its
// own writes; one that arrives while another flush of the same file system runs waits for it
// and then for the next, which one of the waiting callers starts for all of them. Conversions
// that finish together, as those of a batch do, share one flush instead of queueing one each
// behind the others.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>

#include "platform/platform.h"

namespace lintwick::platform {

namespace {

struct Flushes {
  std::uint64_t started = 0;            // the number of the last flush started
  std::uint64_t completed = 0;          // the number of the last flush that has returned
  std::map<std::uint64_t, int> failed;  // the error of each flush that failed
};

std::mutex flush_mutex;
std::condition_variable flush_done;
std::map<dev_t, Flushes> flushes;  // by file system

// Closes the descriptor on every path out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

void SyncFileSystem(const std::string& path) {
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw OsError(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) throw OsError(errno);
  std::unique_lock lock(flush_mutex);
  Flushes& of = flushes[st.st_dev];
  // The first flush to start from now on covers everything written before this call.
  const std::uint64_t needed = of.started + 1;
  while (of.completed < needed) {
    if (of.started != of.completed) {
      flush_done.wait(lock);
      continue;
    }
    const std::uint64_t number = ++of.started;
    lock.unlock();
    const int error = ::syncfs(fd.get()) == 0 ? 0 : errno;
    lock.lock();
    of.completed = number;
    if (error != 0) of.failed[number] = error;
    flush_done.notify_all();
  }
  if (const auto failed = of.failed.find(needed); failed != of.failed.end()) {
    throw OsError(failed->second);
  }
}

}  // namespace lintwick::platform
