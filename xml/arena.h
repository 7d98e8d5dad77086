// Storage for the many small objects of one document: allocated in growing blocks instead of one
// by one, and destroyed together in a flat loop, so that no destructor ever recurses along the
// nesting of the document.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace lintwick::xml {

template <class T>
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (Block& block : blocks_) {
      for (std::size_t i = 0; i < block.used; ++i) block.objects[i].~T();
      std::allocator<T>().deallocate(block.objects, block.capacity);
    }
  }

  template <class... Args>
  T* New(Args&&... args) {
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) AddBlock();
    Block& block = blocks_.back();
    T* object =
        ::new (static_cast<void*>(block.objects + block.used)) T(std::forward<Args>(args)...);
    ++block.used;
    return object;
  }

 private:
  struct Block {
    T* objects;
    std::size_t capacity;
    std::size_t used;
  };

  void AddBlock() {
    // Small documents stay small; large ones need few allocations.
    const std::size_t capacity =
        blocks_.empty() ? 16 : std::min<std::size_t>(blocks_.back().capacity * 2, 4096);
    blocks_.push_back(Block{std::allocator<T>().allocate(capacity), capacity, 0});
  }

  std::vector<Block> blocks_;
};

}  // namespace lintwick::xml
