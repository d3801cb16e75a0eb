#pragma once
// The steps on one name that every executor takes alike, whichever host the
// name is on: a file deleted (kept first where a keeper takes it), an empty
// directory removed, an entry renamed, a kept file put back. Each acts only on
// the entry the plan found, and only while it is that entry.

#include <set>
#include <string>

#include "dirmodel/plan.h"
#include "fileops/execute_plan.h"
#include "platform/files.h"

namespace sidewise {

class NameSteps {
 public:
  // `arrived`: the names of the directories a move made or merged into so far
  // (a move's source directory goes only once its target arrived).
  NameSteps(Files& files, const Plan& plan, const Keeper& keeper,
            const std::set<std::string>& arrived)
      : files_(files), plan_(plan), keeper_(keeper), arrived_(arrived) {}

  // code::kOk while the entry at `path` is the one the plan found;
  // code::kChangedSinceListed, code::kFileNotFound or the host's failure else.
  [[nodiscard]] MessageCode CheckFound(const Step& step, const std::string& path);
  // Moves the file at `path` to the keeper (the trash) before a step replaces
  // or deletes it; `movedAway` false: it stays for the step to remove.
  [[nodiscard]] MessageCode Keep(JournalEntry& entry, const std::string& path, bool& movedAway);
  // A kept file put back where it was, after the step that moved it away failed.
  void PutBack(JournalEntry& entry, const std::string& path);

  void DeleteFile(const Step& step, JournalEntry& entry);
  void RemoveDirectory(const Step& step, JournalEntry& entry);
  void Rename(const Step& step, JournalEntry& entry);
  // Puts a kept file back from the trash (the trash may have been emptied and
  // the name taken by another file since).
  void Restore(const Step& step, JournalEntry& entry);

 private:
  Files& files_;
  const Plan& plan_;
  const Keeper& keeper_;
  const std::set<std::string>& arrived_;
};

}  // namespace sidewise
