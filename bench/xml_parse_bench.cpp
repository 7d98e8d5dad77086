// How fast a large package document parses, saves and is searched, and how much memory its tree
// takes. Build it in the release preset: build/release/bench/xml_parse_bench
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "xml/tree_document.h"

namespace {

// Every heap allocation passes through here, so the tree's memory can be measured.
std::atomic<std::size_t> live_bytes{0};
// The highest value live_bytes has reached since main last set this.
std::atomic<std::size_t> peak_bytes{0};

// Sits in front of each block and keeps its size for Release. The align member rounds the header
// up to the strictest ordinary alignment, so the memory right after it is aligned for the caller
// too.
struct Header {
  std::size_t size;
  std::max_align_t align;
};

// Counts the bytes asked for, without the header or malloc's own overhead.
void* Allocate(std::size_t size) {
  auto* header = static_cast<Header*>(std::malloc(sizeof(Header) + size));
  if (header == nullptr) throw std::bad_alloc();
  header->size = size;
  const std::size_t now = live_bytes += size;
  std::size_t peak = peak_bytes.load();
  // A failed exchange reloads peak, so the loop ends once this thread's figure is stored or
  // another thread has stored one at least as high.
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return header + 1;
}

// The pointer must come from Allocate, since the size is read from the header just before it.
void Release(void* pointer) {
  if (pointer == nullptr) return;
  Header* header = static_cast<Header*>(pointer) - 1;
  live_bytes -= header->size;
  std::free(header);
}

// Numbers are padded to five digits, so 50,000 items run from chapter00000 to chapter49999. Each
// line takes about 120 characters, well within the buffer.
std::string PackageDocument(int items) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<package xmlns=\"http://www.idpf.org/2007/opf\" "
      "version=\"2.0\" unique-identifier=\"uid\">\n  <metadata "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n    <dc:title>A Long Book</dc:title>\n"
      "    <dc:creator>Someone</dc:creator>\n  </metadata>\n  <manifest>\n";
  char line[256];
  for (int i = 0; i < items; ++i) {
    std::snprintf(line, sizeof line,
                  "    <item id=\"chapter%05d\" href=\"Text/chapter%05d.xhtml\" "
                  "media-type=\"application/xhtml+xml\" properties=\"scripted svg\"/>\n",
                  i, i);
    text += line;
  }
  text +=
      "  </manifest>\n  <spine toc=\"ncx\">\n    <itemref idref=\"chapter00000\"/>\n"
      "  </spine>\n</package>\n";
  return text;
}

// Takes the minimum because other work on the machine can only lengthen a run. With no runs the
// result stays 1e300.
template <class Work>
double BestMilliseconds(int runs, Work&& work) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double, std::milli> elapsed =
        std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

}  // namespace

// These replacements must stay together: memory from Allocate has to return through Release, which
// finds the header. The sized deletes ignore their size because the header holds it.
void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* pointer) noexcept {
  Release(pointer);
}
void operator delete[](void* pointer) noexcept {
  Release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
  Release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
  Release(pointer);
}

int main() {
  using namespace lintwick::xml;
  constexpr int kItems = 50'000;
  const std::string text = PackageDocument(kItems);

  // The text is already built, so it counts towards the baseline and not the tree. Resetting the
  // peak drops whatever building the text reached.
  const std::size_t before = live_bytes.load();
  peak_bytes = before;
  auto measured = std::make_unique<TreeDocument>();
  measured->Parse(text);
  const std::size_t tree_bytes = live_bytes.load() - before;
  const std::size_t parse_peak = peak_bytes.load() - before;
  measured.reset();

  TreeDocument document;
  const double parse_ms = BestMilliseconds(10, [&] { document.Parse(text); });
  std::size_t saved_size = 0;
  const double save_ms = BestMilliseconds(10, [&] { saved_size = document.SaveDocument().size(); });
  const Element* manifest = ChildByName(*document.RootElement(), "manifest");
  const Element* found = nullptr;
  // The id is that of the last item for kItems = 50,000 and must change with it, or the search
  // fails and the program exits with 1.
  const double search_ms = BestMilliseconds(
      10, [&] { found = FindByAttribute(*manifest, "item", "id", "chapter49999", false); });

  std::printf("document: %zu bytes, %d items\n", text.size(), kItems);
  std::printf("parse:  %8.2f ms (best of 10)\n", parse_ms);
  std::printf("save:   %8.2f ms (%zu bytes)\n", save_ms, saved_size);
  std::printf("search: %8.2f ms for the last item (%s)\n", search_ms,
              found != nullptr ? "found" : "not found");
  std::printf("memory: tree %.1f MB (%.2f x the document), peak while parsing %.1f MB\n",
              tree_bytes / 1e6, static_cast<double>(tree_bytes) / text.size(), parse_peak / 1e6);
  return found != nullptr ? 0 : 1;
}
