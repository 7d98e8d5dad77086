// What making many small files durable costs, by each way Linux offers to do it without
// flushing a whole file system, against syncfs, which does and which a conversion must not use.
//
//   flush_mechanisms FOLDER [FILES]
//
// For each way in turn: writes FILES (default 10,000) pages of 1 to 5.5 KB into FOLDER/run,
// makes them durable that way, prints the time of the writing and of the flushing, and removes
// the folder; `sync` before each way, untimed, so that each starts on a quiet disk. The choice of
// the commit's mechanism (platform/posix/durability.cpp, platform/write_out.cpp) rests on these
// figures.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr unsigned kWaitForWriteOut =
    SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Calls `call` on each file, opened for reading, on `threads` threads at once.
void EachFile(const std::vector<std::string>& files, unsigned threads,
              const std::function<void(int)>& call) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < files.size(); i = next++) {
      const int fd = ::open(files[i].c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) std::exit(1);
      call(fd);
      ::close(fd);
    }
  };
  std::vector<std::jthread> others;
  for (unsigned i = 1; i < threads; ++i) others.emplace_back(work);
  work();
}

void Fsync(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) std::exit(1);
  ::close(fd);
}

struct Way {
  const char* name;
  bool write_out_at_close;  // sync_file_range WRITE as each file is closed
  std::function<void(const std::string& folder, const std::vector<std::string>& files)> flush;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: flush_mechanisms FOLDER [FILES]\n");
    return 2;
  }
  const std::string folder = std::string(argv[1]) + "/run";
  const std::size_t count = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 10000;
  const auto wait_each = [](unsigned threads) {
    return [threads](const std::string& run, const std::vector<std::string>& files) {
      EachFile(files, threads, [](int fd) { ::sync_file_range(fd, 0, 0, kWaitForWriteOut); });
      Fsync(files.front());  // the journal's commit and the disk's cache flush, once
      Fsync(run);
    };
  };
  const auto fdatasync_each = [](unsigned threads) {
    return [threads](const std::string& run, const std::vector<std::string>& files) {
      EachFile(files, threads, [](int fd) { ::fdatasync(fd); });
      Fsync(run);
    };
  };
  const Way ways[] = {
      {"no flush", false, [](const std::string&, const std::vector<std::string>&) {}},
      {"syncfs (a whole file system)", false,
       [](const std::string& run, const std::vector<std::string>&) {
         const int fd = ::open(run.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
         ::syncfs(fd);
         ::close(fd);
       }},
      {"write-out at close, 1 waiter", true, wait_each(1)},
      {"write-out at close, 16 waiters", true, wait_each(16)},
      {"1 waiter", false, wait_each(1)},
      {"16 waiters", false, wait_each(16)},
      {"fdatasync each, 1 thread", false, fdatasync_each(1)},
      {"fdatasync each, 16 threads", false, fdatasync_each(16)},
  };
  std::string page(5500, 'x');
  for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>('a' + (i * 7) % 26);
  std::printf("%zu files of 1 to 5.5 KB in %s\n", count, folder.c_str());
  for (const Way& way : ways) {
    std::filesystem::remove_all(folder);
    ::sync();
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    const Clock::time_point start = Clock::now();
    for (std::size_t i = 0; i < count; ++i) {
      files.push_back(folder + "/page" + std::to_string(i) + ".xhtml");
      const int fd = ::open(files.back().c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
      const std::size_t size = 1000 + (i * 7919) % 4500;
      if (fd < 0 || ::write(fd, page.data(), size) != static_cast<ssize_t>(size)) return 1;
      if (way.write_out_at_close) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      ::close(fd);
    }
    const double written = MillisecondsSince(start);
    const Clock::time_point flush_start = Clock::now();
    way.flush(folder, files);
    const double flushed = MillisecondsSince(flush_start);
    std::printf("%-34s write %6.0f ms  flush %6.0f ms  total %6.0f ms\n", way.name, written,
                flushed, written + flushed);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
