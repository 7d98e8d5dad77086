// The floor for writing a book's files on one thread on this file system: creates the files of a
// bundle, exactly the files and bytes that extracting the book writes, one after another,
// without reading a zip or inflating.
//
//   yardstick [--flush] BUNDLE FOLDER
//
// With --flush it makes exactly those files durable, as a careful program that writes them would:
// an fdatasync of each file as it is written, then an fsync of each folder it made and of FOLDER's
// parent. BUNDLE is BUNDLE.index, one "SIZE PATH" line per file, and BUNDLE.data, the files' bytes one
// after another (bench/make_bundle.py makes both from a book). The data is read whole first;
// what is timed beyond that is making the folders and creating and writing the files.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

bool MakeFolders(const std::string& path, std::set<std::string>& made) {
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string folder = path.substr(0, at);
    if (!made.insert(folder).second) continue;
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

bool FlushFolder(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool flushed = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  return flushed;
}

int main(int argc, char** argv) {
  const bool flush = argc == 4 && std::string(argv[1]) == "--flush";
  if (argc != 3 && !flush) {
    std::cerr << "usage: yardstick [--flush] BUNDLE FOLDER\n";
    return 2;
  }
  const std::string bundle = argv[argc - 2];
  const std::string folder = argv[argc - 1];
  std::ifstream data_file(bundle + ".data", std::ios::binary | std::ios::ate);
  std::string data(static_cast<std::size_t>(data_file.tellg()), '\0');
  data_file.seekg(0);
  data_file.read(data.data(), static_cast<std::streamsize>(data.size()));
  std::ifstream index(bundle + ".index");
  std::set<std::string> made;
  if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) {
    std::perror(folder.c_str());
    return 1;
  }
  std::size_t offset = 0;
  std::size_t size = 0;
  std::string name;
  while (index >> size && std::getline(index >> std::ws, name)) {
    const std::string path = folder + "/" + name;
    if (offset + size > data.size() || !MakeFolders(path, made)) {
      std::cerr << "yardstick: cannot write " << path << "\n";
      return 1;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0 || ::write(fd, data.data() + offset, size) != static_cast<ssize_t>(size) ||
        (flush && ::fdatasync(fd) != 0) || ::close(fd) != 0) {
      std::perror(path.c_str());
      return 1;
    }
    offset += size;
  }
  if (flush) {
    const std::size_t slash = folder.find_last_of('/');
    std::set<std::string> changed = {folder, slash == std::string::npos ? "."
                                             : slash == 0               ? "/"
                                                                        : folder.substr(0, slash)};
    // The folders it made on the way to the files, not those above FOLDER it passed through.
    for (const std::string& made_folder : made) {
      if (made_folder.starts_with(folder + "/")) changed.insert(made_folder);
    }
    for (const std::string& made_folder : changed) {
      if (!FlushFolder(made_folder)) {
        std::perror(made_folder.c_str());
        return 1;
      }
    }
  }
  return 0;
}
