// One manifest item's file written where the commit will give it its name, on any of the
// threads that write a book's files at once.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "commit/folder_chain.h"
#include "commit/staged_tree.h"
#include "epub/book.h"

namespace lintwick::epub {

class EntryReader;

// An item to write: its index in the manifest, the path it goes to and where it waits for the
// commit (no staged name when something that is no folder stands where one of its folders
// must be).
struct PlannedItem {
  std::size_t item = 0;
  std::string target;
  commit::StagedTree::Target staged;
};

class ItemStager {
 public:
  // `threads`: how many threads call Write at once, numbered from 0; thread 0 reads through the
  // book's own archive, each other one through a reader of its own. Every file and folder it
  // makes is told to `transaction`, which makes them durable.
  ItemStager(const Book& book, unsigned threads, commit::Transaction& transaction);
  ~ItemStager();
  ItemStager(const ItemStager&) = delete;
  ItemStager& operator=(const ItemStager&) = delete;

  // Makes the item's folder present, then writes its entry, a font's obfuscation undone, to
  // its staged name. Sets `created` as soon as it has made a file new to the run (not when an
  // earlier item naming the same file made it), also when the writing then fails, so that the
  // commit gives the name once and a failure takes back all that was staged. Throws
  // std::runtime_error with the message to show.
  void Write(const PlannedItem& planned, unsigned thread, char& created);

 private:
  bool MakeFolderPresent(const std::string& staged_path);

  const Book& book_;
  commit::Transaction& transaction_;
  std::vector<std::unique_ptr<EntryReader>> readers_;
  commit::FolderChain folders_;
  std::mutex folders_mutex_;
};

}  // namespace lintwick::epub
