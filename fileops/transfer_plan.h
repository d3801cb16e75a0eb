#pragma once
// The survey before a copy or a move of many entries (files, links, whole
// directories): every entry below the sources, what it is, what stands at its
// target, and the totals; made before anything is written, so that a
// transfer that must be refused (a directory into itself) is refused whole.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dirmodel/row_state.h"
#include "platform/files.h"

namespace sidewise {

enum class PlannedKind {
  kDirectory,  // made on the target side (or merged into when there), then its contents
  kFile,       // copied through a temporary file
  kLink,       // copied as a link
  kSpecial,    // a FIFO, device or socket: skipped and counted
};

// One entry of the transfer, named below both sides' directories ("css/a.css").
struct PlannedEntry {
  PlannedKind kind = PlannedKind::kFile;
  std::string name;
  std::size_t source = 0;   // the index of the source it belongs to
  bool onTheWay = false;    // a directory missing on the way to a source: made, never moved
  FileIdentity identity;    // the source name itself, as the survey found it
  FileIdentity target;      // the target name itself; `exists` when it is taken
  bool targetNewer = false; // a taken target written later than its source
  bool targetOlder = false; // ... earlier (neither: the same date)
  MessageCode fault = code::kOk;  // found by the survey: the entry fails, nothing is tried
};

struct TransferPlan {
  std::string fromDirectory;  // both end in "/"
  std::string toDirectory;
  // The target side's directory and its parents when missing, outermost
  // first; made with the source side directory's bits and date.
  std::vector<std::string> sideDirectoriesToMake;
  FileIdentity fromIdentity;
  std::vector<PlannedEntry> entries;  // a directory before what it holds
  std::size_t sources = 0;
  // For each source, the source that does it: itself, or a source directory
  // that holds it (a marked "a" and a marked "a/b.txt" of the tree view).
  std::vector<std::size_t> coveredBy;
  std::size_t counted = 0;  // the entries but those on the way
  std::int64_t bytes = 0;   // of the files
  std::size_t files = 0;    // files and links
  std::size_t directories = 0;
  std::size_t specials = 0;
  std::size_t existing = 0;  // files and links whose target name is taken
  std::size_t newer = 0;     // of those, the targets newer than their source
  MessageCode refused = code::kOk;  // the whole transfer is refused: nothing is done
  std::string refusedName;
};

// Told the entries surveyed so far, now and then; false stops the survey.
using SurveyWatch = std::function<bool(std::size_t entries)>;

// Surveys the sources (names in `fromDirectory`, in the order they are
// done; one below another source directory is left to that one) for a
// transfer into `toDirectory`. Refuses "." and ".." (code::kCannotCopyDirectory)
// and a directory whose target lies in itself or below it (code::kIntoItself);
// a survey that the watch stopped is refused with code::kCopyStopped.
[[nodiscard]] TransferPlan SurveyTransfer(Files& files, const std::string& fromDirectory,
                                          const std::string& toDirectory,
                                          const std::vector<std::string>& sources,
                                          const DateTolerance& tolerance,
                                          const SurveyWatch& watch = {});

}  // namespace sidewise
