#include "app/run_plan.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "app/copy_progress.h"
#include "app/progress_row.h"
#include "dirmodel/paths.h"
#include "fileops/journal_log.h"
#include "fileops/plan_transfer.h"
#include "ui/message_texts.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

// The trash's note on a file it holds: "<trash>/files/NAME" has
// "<trash>/info/NAME.trashinfo".
std::string InfoOf(const std::string& trashed) {
  const std::string_view parent = ParentOf(trashed);  // "<trash>/files/"
  const std::string_view trash = ParentOf(parent.substr(0, parent.size() - 1));
  return std::string(trash) + "info/" + std::string(LastPart(trashed)) + ".trashinfo";
}

// True for the steps that keep a file before they replace or delete it.
bool Keeps(const Step& step) {
  return step.included && step.fault == code::kOk &&
         (step.kind == StepKind::kDeleteFile || Replaces(step) ||
          (step.kind == StepKind::kReplaceFile && step.targetFound.symbolicLink));
}

// Whether a trash takes the files of a directory, asked of the trash once per
// directory for a run: by the question before it and by the keeper during it.
class TrashAnswers {
 public:
  explicit TrashAnswers(Trash& trash) : trash_(trash) {}
  [[nodiscard]] bool Takes(const std::string& path) {
    auto [known, added] = directories_.try_emplace(std::string(ParentOf(path)), false);
    if (added) known->second = trash_.CanTrash(path);
    return known->second;
  }

 private:
  Trash& trash_;
  std::unordered_map<std::string, bool> directories_;
};

// The first step that would replace or delete a file where no trash can
// take it, or none.
const Step* FirstWithoutTrash(TrashAnswers& answers, const Plan& plan) {
  for (const Step& step : plan.steps) {
    if (!Keeps(step)) continue;
    if (!answers.Takes(step.kind == StepKind::kDeleteFile ? step.source : step.target)) {
      return &step;
    }
  }
  return nullptr;
}

Keeper TrashKeeper(Trash& trash, const std::shared_ptr<TrashAnswers>& answers) {
  Keeper keeper;
  keeper.keep = [&trash, answers](const std::string& path, std::string& keptAt,
                                  std::string& keptInfo) {
    // Where no trash takes it, the step removes it for good (the user said so).
    if (!answers->Takes(path)) return code::kOk;
    TrashedFile where;
    const MessageCode moved = trash.MoveToTrash(path, where);
    // In the trash, but where the trash does not say: it cannot come back by undo.
    keptAt = moved == code::kOk && where.file.empty() ? "?" : where.file;
    keptInfo = where.info;
    return moved;
  };
  keeper.keepMany = [&trash, answers](const std::vector<std::string>& paths,
                                      std::vector<MessageCode>& results,
                                      std::vector<std::string>& keptAt,
                                      std::vector<std::string>& keptInfo) {
    results.assign(paths.size(), code::kOk);
    keptAt.assign(paths.size(), {});
    keptInfo.assign(paths.size(), {});
    std::vector<std::string> taken;
    std::vector<std::size_t> index;
    for (std::size_t at = 0; at < paths.size(); ++at) {
      if (!answers->Takes(paths[at])) continue;
      taken.push_back(paths[at]);
      index.push_back(at);
    }
    std::vector<MessageCode> moved;
    std::vector<TrashedFile> wheres;
    trash.MoveManyToTrash(taken, moved, wheres);
    for (std::size_t k = 0; k < index.size(); ++k) {
      const std::size_t at = index[k];
      results[at] = moved[k];
      keptAt[at] = moved[k] == code::kOk && wheres[k].file.empty() ? "?" : wheres[k].file;
      keptInfo[at] = wheres[k].info;
    }
  };
  keeper.restore = [&trash](const std::string& keptAt, const std::string& path) {
    return trash.Restore(TrashedFile{keptAt, InfoOf(keptAt)}, path);
  };
  return keeper;
}

// Says once, after the command, that the log cannot be written.
void NoteLogFault(ProgramState& state, MessageCode fault) {
  if (fault == code::kOk || state.journalFaultSaid) return;
  state.journalFaultSaid = true;
  std::string why(TextOfCode(fault));
  if (why.empty()) why = "ERROR " + std::to_string(fault);
  state.journalNote = "journal not written: " + why + " (" + state.journalPath + ")";
}

}  // namespace

void RecordJournal(ProgramState& state, const Journal& journal) {
  if (!state.journalPath.empty()) {
    JournalLog log(state.journalPath, kJournalRotateBytes, state.journalOnSignal);
    MessageCode fault = code::kOk;
    for (const JournalEntry& entry : journal.entries) {
      if (fault == code::kOk) fault = log.Append(journal, entry);
    }
    if (fault == code::kOk) fault = log.Flush();
    NoteLogFault(state, fault);
  }
  state.journals.push_back(journal);
}

std::optional<Journal> RunPlan(ProgramState& state, Platform& platform, const Plan& plan,
                               const TransferWatch& watch) {
  Keeper keeper;
  if (state.settings.trash) {
    const auto answers = std::make_shared<TrashAnswers>(platform.trash);
    if (state.safety) {
      const Step* lost = FirstWithoutTrash(*answers, plan);
      const bool deletes = lost && lost->kind == StepKind::kDeleteFile;
      if (lost && !AskWarning(CanvasOf(state, platform), platform.events, platform.clock,
                              WarningKind::kDelete,
                              WarningExtras{"", lost->name, false,
                                            deletes ? "NO TRASH HERE: DELETE FOR GOOD?"
                                                    : "NO TRASH HERE: REPLACE FOR GOOD?"})) {
        return std::nullopt;
      }
    }
    keeper = TrashKeeper(platform.trash, answers);
  }
  // Each step goes into the log as it ends (gathered, and written by an
  // ending signal too), so that a run cut short (a signal, a full disk)
  // leaves the steps done there.
  JournalLog log(state.journalPath, kJournalRotateBytes, state.journalOnSignal);
  MessageCode logFault = code::kOk;
  const StepDone logStep = [&log, &logFault](const Journal& ran, const JournalEntry& entry) {
    if (logFault == code::kOk) logFault = log.Append(ran, entry);
  };
  Journal journal =
      ExecutePlan(platform.files, plan, keeper, watch, state.journalPath.empty() ? StepDone{} : logStep);
  if (logFault == code::kOk) logFault = log.Flush();
  NoteLogFault(state, logFault);
  state.journals.push_back(journal);
  return journal;
}

std::optional<Journal> RunPlanShowing(ProgramState& state, Platform& platform, const Plan& plan,
                                      const std::string& verb) {
  ProgressRow line(state, platform);
  return RunPlan(state, platform, plan, [&line, &verb](const TransferProgress& progress) {
    return line.Step([&](int, std::int64_t ms) {
      return ManyProgressText(verb, progress.entriesDone, progress.entriesTotal,
                              progress.bytesDone, progress.bytesTotal, ms);
    });
  });
}

PlanRunner RunnerOf(ProgramState& state, Platform& platform) {
  return [&state, &platform](const Plan& plan, const TransferWatch& watch) {
    std::optional<Journal> journal = RunPlan(state, platform, plan, watch);
    if (journal) return std::move(*journal);
    // Not run: every step left alone.
    Journal skipped;
    skipped.operation = plan.operation;
    for (const Step& step : plan.steps) {
      JournalEntry entry;
      entry.step = step;
      entry.result = StepResult::kSkipped;
      skipped.entries.push_back(std::move(entry));
    }
    return skipped;
  };
}

}  // namespace sidewise
