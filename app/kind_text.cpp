/*
 * Chooses the words for one entry or a pair by testing the link flag before the attributes, so
 * that a link is called a link even where its attributes say directory.
 */
#include "app/kind_text.h"

#include "platform/files.h"

namespace sidewise {

namespace {

// The kind of one half of a pair of unlike kinds.
const char* KindWord(const DirEntry& entry) {
  if (entry.link) return "link";
  return attr::IsDirectory(entry.attr) ? "directory" : "file";
}

}  // namespace

std::string KindText(const DirList& list, const DirEntry& entry) {
  if (entry.link) {
    const std::string_view text = LinkText(list, entry);
    return text.empty() ? "link" : "link to " + std::string(text);
  }
  if (attr::IsDirectory(entry.attr)) return "directory";
  return (entry.attr & attr::kSystem) != 0 ? "other" : "file";
}

std::string UnlikeKindsText(const DirEntry& left, const DirEntry& right) {
  return std::string("left a ") + KindWord(left) + ", right a " + KindWord(right);
}

std::string SameContentsText(const DirEntry& left, const DirEntry& right) {
  // Both must be links for the target wording; a link on one side only falls to the contents
  // wording.
  return left.link && right.link ? "same target" : "same contents";
}

std::string ContentsDifferText(const DirEntry& left, const DirEntry& right,
                               std::int64_t differAt) {
  // Two links are told apart by their texts as a whole, so differAt is not used for them.
  if (left.link && right.link) return "targets differ";
  return "contents differ at byte " + WithThousands(differAt);
}

}  // namespace sidewise
