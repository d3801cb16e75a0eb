#include "app/diff_command.h"

#include <ctime>
#include <memory>

#include "app/enter_pair.h"
#include "app/main_loop.h"
#include "app/run_plan.h"
#include "dirmodel/paths.h"
#include "dirmodel/plan.h"
#include "screen/view.h"
#include "ui/diff_view.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

constexpr std::string_view kNotAPair = "NOT A PAIR OF FILES";
// Larger files are not read whole for the view.
constexpr std::int64_t kLargestShown = std::int64_t{1} << 30;

std::string PathOf(const DirList& list, Slot slot) {
  return DirectoryPart(list.path) + std::string(list[slot].name);
}

// The whole file, and what it was as it was read.
MessageCode ReadWhole(Files& files, const std::string& path, std::string& bytes,
                      FileIdentity& identity) {
  std::unique_ptr<OpenFile> file;
  MessageCode result = files.OpenForReading(path, file);
  if (result != code::kOk) return result;
  result = file->Identify(identity);
  if (result == code::kOk && identity.size > kLargestShown) result = code::kFileTooLargeToEdit;
  if (result == code::kOk) bytes.reserve(static_cast<std::size_t>(identity.size));
  char buffer[1 << 16];
  for (std::size_t got = 1; result == code::kOk && got > 0;) {
    result = file->Read(buffer, sizeof buffer, got);
    bytes.append(buffer, got);
  }
  const MessageCode closed = file->Close();
  return result != code::kOk ? result : closed;
}

// One side of the pair as the view read it.
struct PairSide {
  std::string path;
  FileIdentity read;
};

// Writes one file's new bytes as the editor saves, its old version kept in
// the trash first; the journal's entry of it, or nothing when it was not saved.
std::optional<JournalEntry> SaveSide(ProgramState& state, Platform& platform,
                                     const std::string& entryName, const PairSide& side,
                                     const PairSide& other, Side otherSide,
                                     const std::string& bytes, std::string& said) {
  const Canvas canvas = CanvasOf(state, platform);
  // A save renames a new file onto the name: a link there would become a
  // file, and the file it leads to stay as it was.
  FileIdentity itself;
  if (platform.files.IdentifyName(side.path, itself) == code::kOk && itself.symbolicLink) {
    said = "not saved: " + entryName + " is a link";
    return std::nullopt;
  }
  FileIdentity now;
  if (platform.files.Identify(side.path, now) != code::kOk || !Unchanged(side.read, now)) {
    ShowError(canvas, platform.events, platform.clock, code::kChangedSinceListed, entryName);
    said = "not saved: " + entryName + " changed on disk";
    return std::nullopt;
  }
  const bool trash = state.settings.trash && platform.trash.CanTrash(side.path);
  if (!trash && state.settings.trash && state.safety &&
      !AskWarning(canvas, platform.events, platform.clock, WarningKind::kDelete,
                  WarningExtras{"", entryName, false, "NO TRASH HERE: REPLACE FOR GOOD?"})) {
    said = "not saved";
    return std::nullopt;
  }
  JournalEntry entry;
  entry.step.kind = StepKind::kReplaceFile;
  entry.step.side = otherSide;
  entry.step.name = entryName;
  entry.step.source = other.path;
  entry.step.target = side.path;
  entry.step.sourceFound = other.read;
  entry.step.targetFound = side.read;
  const auto keep = [&]() -> std::string {
    if (!trash) return {};
    TrashedFile where;
    if (platform.trash.MoveToTrash(side.path, where) != code::kOk || where.file.empty()) {
      return "the trash does not take it";
    }
    entry.keptAt = where.file;
    entry.keptInfo = where.info;
    return {};
  };
  const std::string reason = platform.editor.SaveFile(side.path, bytes, keep);
  if (!reason.empty()) {
    // The old version comes back from the trash where the save failed after keeping it.
    if (!entry.keptAt.empty()) {
      (void)platform.trash.Restore(TrashedFile{entry.keptAt, entry.keptInfo}, side.path);
    }
    said = "not saved: " + entryName + ": " + reason;
    return std::nullopt;
  }
  entry.result = StepResult::kDone;
  entry.bytes = static_cast<std::int64_t>(bytes.size());
  (void)platform.files.IdentifyName(side.path, entry.left);
  return entry;
}

}  // namespace

std::string DiffCommand(ProgramState& state, Platform& platform) {
  const std::size_t index = BarShowsEntry(state) ? RowIndexAt(state, BarRow(state)) : state.rows.size();
  if (index >= state.rows.size()) return std::string(kNotAPair);
  const PairedRow pair = state.rows[index];
  if (pair.left == kNoEntry || pair.right == kNoEntry) return std::string(kNotAPair);
  const DirEntry& leftEntry = state.left[pair.left];
  const DirEntry& rightEntry = state.right[pair.right];
  if (attr::IsDirectory(leftEntry.attr) || attr::IsDirectory(rightEntry.attr)) {
    return std::string(kNotAPair);
  }
  DiffFiles files;
  files.name = std::string(leftEntry.name);
  files.leftPath = PathOf(state.left, pair.left);
  files.rightPath = PathOf(state.right, pair.right);
  PairSide left{files.leftPath, {}};
  PairSide right{files.rightPath, {}};
  const Canvas canvas = CanvasOf(state, platform);
  for (const Side side : {Side::kLeft, Side::kRight}) {
    PairSide& at = side == Side::kLeft ? left : right;
    const MessageCode read = ReadWhole(platform.files, at.path,
                                       side == Side::kLeft ? files.left : files.right, at.read);
    if (read != code::kOk) {
      ShowError(canvas, platform.events, platform.clock, read);
      return {};
    }
  }

  // E in the view: the editor on one side's file, then both files read again.
  bool edited = false;
  const DiffEditor edit = [&](Side side, std::size_t line) {
    PairSide& at = side == Side::kLeft ? left : right;
    const EditOutcome outcome = platform.editor.RunEditorAt(at.path, line);
    if (outcome == EditOutcome::kFailed) {
      ShowError(canvas, platform.events, platform.clock, platform.editor.FailureCode());
      return true;
    }
    edited = edited || outcome == EditOutcome::kSaved;
    std::string bytes;
    FileIdentity identity;
    const MessageCode read = ReadWhole(platform.files, at.path, bytes, identity);
    if (read != code::kOk) {
      ShowError(canvas, platform.events, platform.clock, read);
      return false;
    }
    (side == Side::kLeft ? files.left : files.right) = std::move(bytes);
    at.read = identity;
    return true;
  };
  const std::vector<ChangedFile> changed =
      ShowDifference(canvas, platform.events, platform.clock, files, state.view.side, edit);
  // A resize meanwhile: the messages of the save stand where the new size puts them.
  FollowScreenSize(state, platform);
  if (changed.empty()) return edited ? ReadPairAgain(state, platform) : std::string();
  Journal journal;
  journal.operation = "edit";
  journal.startedAt = static_cast<std::int64_t>(std::time(nullptr));
  std::string said;
  for (const ChangedFile& file : changed) {
    const bool isLeft = file.side == Side::kLeft;
    std::optional<JournalEntry> entry =
        SaveSide(state, platform, files.name, isLeft ? left : right, isLeft ? right : left,
                 OtherSide(file.side), file.bytes, said);
    if (entry) journal.entries.push_back(std::move(*entry));
  }
  if (!journal.entries.empty()) RecordJournal(state, journal);
  const std::string reread = ReadPairAgain(state, platform);
  if (!said.empty()) return said;
  if (!reread.empty()) return reread;
  return "saved " + files.name + (changed.size() == 2 ? " on both sides" : "");
}

}  // namespace sidewise
