#include "fileops/plan_transfer.h"

#include <algorithm>
#include <thread>
#include <unordered_map>

#include "dirmodel/paths.h"
#include "fileops/inside_check.h"
#include "platform/remote_path.h"

namespace sidewise {

namespace {

DirEntry DatedEntry(const FileIdentity& file) {
  DirEntry entry;
  entry.stamp = file.lastWrite.seconds;
  return entry;
}

bool Below(const std::string& name, const std::string& directory) {
  return name.size() > directory.size() && name.compare(0, directory.size(), directory) == 0 &&
         name[directory.size()] == '/';
}

// The entries surveyed between two calls of the watch.
constexpr std::size_t kEntriesBetweenWatches = 256;
// The sources whose names are asked of the disk together, ahead of the
// survey, and the fewest that one more thread takes.
constexpr std::size_t kSourcesAskedAhead = 4096;
constexpr std::size_t kSourcesPerThread = 512;

// What the disk said of a source's own name and of its target's.
struct Asked {
  MessageCode source = code::kOk;
  FileIdentity sourceFound;
  MessageCode target = code::kOk;
  FileIdentity targetFound;
};

class Survey {
 public:
  Survey(Files& files, Plan& plan, const TransferEnds& ends, const DateTolerance& tolerance,
         const SurveyWatch& watch)
      : files_(files), plan_(plan), ends_(ends), tolerance_(tolerance), watch_(watch) {}

  // The target side's directory and the parents it lacks, outermost first,
  // made as the source side's directory.
  void FindMissingSide() {
    // The target side's directory is asked once: what it is serves the survey too.
    MessageCode asked = files_.Identify(ends_.toDirectory, toIdentity_);
    FileIdentity here = toIdentity_;
    std::string at = ends_.toDirectory;
    std::vector<std::string> missing;
    while (!at.empty() && at != "/" && asked == code::kOk && !here.exists) {
      missing.push_back(at);
      at = std::string(ParentOf(at));
      if (!at.empty() && at != "/") asked = files_.Identify(at, here);
    }
    FileIdentity fromIdentity;
    (void)files_.Identify(ends_.fromDirectory, fromIdentity);
    for (auto path = missing.rbegin(); path != missing.rend(); ++path) {
      Step step = StepOf(StepKind::kMakeDirectory, *path, 0);
      step.source = ends_.fromDirectory;
      // Without its closing "/": what lies below it is below this path.
      step.target = path->size() > 1 && path->back() == '/' ? path->substr(0, path->size() - 1)
                                                            : *path;
      step.sourceFound = fromIdentity;
      step.onTheWay = true;
      plan_.steps.push_back(std::move(step));
    }
  }

  // On a remote side each question is a round trip: the names of a run
  // are asked all at once instead (one command on the host), and each
  // answer kept for its question.
  void AskManyAhead(const std::vector<std::string>& paths) {
    if (paths.size() < 2 || !IsRemotePath(paths.front())) return;
    std::vector<FileIdentity> found;
    if (files_.IdentifyMany(paths, found) != code::kOk) return;
    for (std::size_t at = 0; at < paths.size(); ++at) known_.emplace(paths[at], found[at]);
  }

  // Asks the disk about the names of sources [first, end) and of their
  // targets, by several threads at once: one by one, a batch of small files
  // spends most of its survey waiting for these answers. AddSource then
  // takes them in order.
  void AskAhead(const std::vector<std::string>& sources, std::size_t first, std::size_t end) {
    askedFrom_ = first;
    asked_.assign(end - first, Asked{});
    const auto share = [&](std::size_t from, std::size_t step) {
      for (std::size_t k = from; k < asked_.size(); k += step) {
        const std::string& name = sources[first + k];
        Asked& asked = asked_[k];
        asked.source = files_.IdentifyName(ends_.fromDirectory + name, asked.sourceFound);
        asked.target = files_.IdentifyName(ends_.toDirectory + name, asked.targetFound);
      }
    };
    const std::size_t threads = std::min(
        files_.ConcurrentReads(), std::max<std::size_t>(asked_.size() / kSourcesPerThread, 1));
    std::vector<std::jthread> others;
    for (std::size_t t = 1; t < threads; ++t) others.emplace_back(share, t, threads);
    share(0, threads);
  }

  // Plans one source; true when it is a directory.
  bool AddSource(const std::string& name, std::size_t index) {
    const std::string_view last = LastPart(name);
    if (last == "." || last == ".." || name.empty()) {
      plan_.refused = code::kCannotCopyDirectory;
      plan_.refusedName = name;
      return false;
    }
    AddWayTo(name, index);
    const Asked* asked = index >= askedFrom_ && index - askedFrom_ < asked_.size()
                             ? &asked_[index - askedFrom_]
                             : nullptr;
    FileIdentity identity;
    MessageCode result = code::kOk;
    if (asked != nullptr) {
      identity = asked->sourceFound;
      result = asked->source;
      targetAsked_ = asked;
    } else {
      result = IdentifyName(ends_.fromDirectory + name, identity);
    }
    if (identity.directory) {
      const std::string parent = ends_.toDirectory + std::string(ParentOf(name));
      if (LiesOnTheWayTo(files_, identity, parent)) {
        plan_.refused = code::kIntoItself;
        plan_.refusedName = name;
        return false;
      }
    }
    Add(name, index, identity, result == code::kOk && !identity.exists ? code::kFileNotFound
                                                                       : result);
    targetAsked_ = nullptr;
    return identity.directory;
  }

  // A move ends with its source directories, deepest first, each removed
  // once what it held went.
  void RemoveMovedDirectories() {
    if (!ends_.move) return;
    const std::size_t planned = plan_.steps.size();
    for (std::size_t at = planned; at-- > 0;) {
      const Step& made = plan_.steps[at];
      if (made.kind != StepKind::kMakeDirectory || made.onTheWay || made.fault != code::kOk) {
        continue;
      }
      Step step = StepOf(StepKind::kRemoveDirectory, made.name, made.origin);
      step.sourceFound = made.sourceFound;
      plan_.steps.push_back(std::move(step));
    }
  }

 private:
  // A step of the transfer for the entry of that name below both sides.
  Step StepOf(StepKind kind, const std::string& name, std::size_t origin) const {
    Step step;
    step.kind = kind;
    step.side = ends_.side;
    step.name = name;
    step.source = ends_.fromDirectory + name;
    if (kind != StepKind::kRemoveDirectory) step.target = ends_.toDirectory + name;
    step.origin = origin;
    return step;
  }

  // The directories missing on the target side on the way to a name such as
  // "a/b/c.txt" (a row of the tree view): "a" and "a/b", made as their sources.
  void AddWayTo(const std::string& name, std::size_t index) {
    for (std::string::size_type slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      const std::string part = name.substr(0, slash);
      if (std::find(way_.begin(), way_.end(), part) != way_.end()) continue;
      FileIdentity target;
      (void)files_.IdentifyName(ends_.toDirectory + part, target);
      if (target.exists) continue;
      way_.push_back(part);
      Step step = StepOf(StepKind::kMakeDirectory, part, index);
      step.onTheWay = true;
      (void)files_.Identify(ends_.fromDirectory + part, step.sourceFound);
      plan_.steps.push_back(std::move(step));
    }
  }

  // `targetMayExist` false: the target's directory is missing, so is the target.
  void Add(const std::string& name, std::size_t index, const FileIdentity& identity,
           MessageCode fault, bool targetMayExist = true) {
    const bool special = identity.exists && !identity.directory && !identity.symbolicLink &&
                         !identity.regular;
    Step step = StepOf(identity.directory ? StepKind::kMakeDirectory
                       : special          ? StepKind::kSkip
                                          : StepKind::kCopyFile,
                       name, index);
    step.sourceFound = identity;
    step.fault = fault;
    if (!special && fault == code::kOk && targetMayExist) {
      if (targetAsked_ != nullptr) {
        step.fault = targetAsked_->target;
        step.targetFound = targetAsked_->targetFound;
        targetAsked_ = nullptr;  // the entries below a directory are asked here
      } else {
        step.fault = IdentifyName(step.target, step.targetFound);
      }
    }
    ++counted_;
    if (watch_ && counted_ % kEntriesBetweenWatches == 0 && !watch_(counted_)) {
      plan_.refused = code::kCopyStopped;
    }
    if (step.fault == code::kOk && step.targetFound.exists) Judge(step);
    if (step.kind == StepKind::kCopyFile) {
      const bool taken = step.targetFound.exists || step.targetFound.symbolicLink;
      step.kind = ends_.move                  ? StepKind::kMove
                  : taken                     ? StepKind::kReplaceFile
                  : identity.symbolicLink     ? StepKind::kCopyLink
                                              : StepKind::kCopyFile;
    }
    const bool descend = step.kind == StepKind::kMakeDirectory && step.fault == code::kOk &&
                         plan_.refused == code::kOk;
    plan_.steps.push_back(std::move(step));
    if (descend) Descend(plan_.steps.size() - 1);
  }

  // A taken target: a directory takes no file, and a directory merges only
  // into a directory; a file's target is judged by its date.
  void Judge(Step& step) {
    if (step.kind == StepKind::kMakeDirectory) {
      if (!step.targetFound.directory) step.fault = code::kTargetNotDirectory;
      return;
    }
    if (step.targetFound.directory) {
      step.fault = code::kTargetIsDirectory;
      return;
    }
    if (SameFile(step.sourceFound, step.targetFound)) {
      step.fault = code::kSameFile;
      return;
    }
    // A link in the target's place that leads to the source itself: the
    // copy would read the very file it replaces.
    if (step.targetFound.symbolicLink && !step.sourceFound.symbolicLink) {
      FileIdentity leadsTo;
      if (files_.Identify(step.target, leadsTo) == code::kOk &&
          SameFile(leadsTo, step.sourceFound)) {
        step.fault = code::kSameFile;
        return;
      }
    }
    // A link put in place of the very file it leads to would leave a link to
    // itself, and the file's contents lost.
    if (step.sourceFound.symbolicLink) {
      FileIdentity leadsTo;
      if (files_.Identify(step.source, leadsTo) == code::kOk &&
          SameFile(leadsTo, step.targetFound)) {
        step.fault = code::kSameFile;
        return;
      }
    }
    const DirEntry from = DatedEntry(step.sourceFound);
    const DirEntry to = DatedEntry(step.targetFound);
    if (SameDate(from, to, tolerance_)) return;
    step.targetNewer = to.stamp > from.stamp;
    step.targetOlder = !step.targetNewer;
  }

  // The entries of the planned directory, in name order; a directory that
  // is one of its own parents (a loop of bind mounts) or the target side's
  // directory itself is not gone into.
  void Descend(std::size_t at) {
    const Step directory = plan_.steps[at];
    const bool loop = std::any_of(parents_.begin(), parents_.end(), [&](const FileIdentity& p) {
      return SameFile(p, directory.sourceFound);
    });
    if (loop || SameFile(directory.sourceFound, toIdentity_)) {
      plan_.steps[at].fault = code::kIntoItself;
      return;
    }
    std::vector<std::pair<std::string, FileIdentity>> children;
    const MessageCode listed = files_.ListEntries(directory.source, children);
    if (listed != code::kOk) {
      plan_.steps[at].fault = listed;
      return;
    }
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    if (directory.targetFound.exists) {
      std::vector<std::string> targets;
      targets.reserve(children.size());
      for (const auto& child : children) targets.push_back(directory.target + "/" + child.first);
      AskManyAhead(targets);
    }
    parents_.push_back(directory.sourceFound);
    for (const auto& [name, identity] : children) {
      if (plan_.refused != code::kOk) break;
      if (ends_.leaveOut != nullptr &&
          ends_.leaveOut->LeavesOut(directory.name + "/" + name,
                                    identity.directory && !identity.symbolicLink)) {
        ++plan_.leftOut;
        continue;
      }
      // A name gone before it could be asked about fails as not found.
      Add(directory.name + "/" + name, directory.origin, identity,
          identity.exists ? code::kOk : code::kFileNotFound, directory.targetFound.exists);
    }
    parents_.pop_back();
  }

  // What a name itself is: the answer asked ahead with many others, or asked now.
  MessageCode IdentifyName(const std::string& path, FileIdentity& identity) {
    if (const auto known = known_.find(path); known != known_.end()) {
      identity = known->second;
      known_.erase(known);
      return code::kOk;
    }
    return files_.IdentifyName(path, identity);
  }

  Files& files_;
  Plan& plan_;
  const TransferEnds& ends_;
  const DateTolerance& tolerance_;
  const SurveyWatch& watch_;
  FileIdentity toIdentity_;
  std::size_t counted_ = 0;            // the entries surveyed
  std::vector<FileIdentity> parents_;  // the directories being gone through
  std::vector<std::string> way_;       // the directories on the way already planned
  std::vector<Asked> asked_;           // the answers for the sources from askedFrom_ on
  std::size_t askedFrom_ = 0;
  const Asked* targetAsked_ = nullptr;  // the answer for the source being added
  std::unordered_map<std::string, FileIdentity> known_;  // asked ahead on a host, each taken once
};

}  // namespace

Plan PlanTransfer(Files& files, const TransferEnds& ends, const std::vector<std::string>& sources,
                  const DateTolerance& tolerance, const SurveyWatch& watch) {
  Plan plan;
  plan.operation = ends.move ? "move" : "copy";
  plan.datesAsSources = true;
  plan.origins = sources.size();
  Survey survey(files, plan, ends, tolerance, watch);
  survey.FindMissingSide();
  // A remote side is asked about every name at once; a local one by threads,
  // a part at a time, as the sources are planned.
  const bool remote = IsRemotePath(ends.fromDirectory) || IsRemotePath(ends.toDirectory);
  if (remote) {
    std::vector<std::string> ahead;
    for (const std::string& name : sources) ahead.push_back(ends.fromDirectory + name);
    survey.AskManyAhead(ahead);
    ahead.clear();
    for (const std::string& name : sources) ahead.push_back(ends.toDirectory + name);
    survey.AskManyAhead(ahead);
  }
  plan.coveredBy.resize(sources.size());
  std::vector<std::size_t> directories;  // the sources that are directories
  for (std::size_t index = 0; index < sources.size(); ++index) {
    if (!remote && index % kSourcesAskedAhead == 0 && files.ConcurrentReads() > 1) {
      survey.AskAhead(sources, index, std::min(sources.size(), index + kSourcesAskedAhead));
    }
    const std::string& name = sources[index];
    plan.coveredBy[index] = index;
    const auto holder = std::find_if(directories.begin(), directories.end(),
                                     [&](std::size_t d) { return Below(name, sources[d]); });
    if (holder != directories.end()) {
      plan.coveredBy[index] = *holder;
      continue;
    }
    const bool directory = survey.AddSource(name, index);
    if (plan.refused != code::kOk) return plan;
    if (directory) directories.push_back(index);
  }
  survey.RemoveMovedDirectories();
  return plan;
}

bool Replaces(const Step& step) {
  return (step.kind == StepKind::kReplaceFile || step.kind == StepKind::kMove) &&
         step.targetFound.exists;
}

PlanTotals TotalsOf(const Plan& plan) {
  PlanTotals totals;
  for (const Step& step : plan.steps) {
    if (step.onTheWay || step.kind == StepKind::kRemoveDirectory) continue;
    ++totals.counted;
    switch (step.kind) {
      case StepKind::kSkip:
        if (step.fault == code::kOk) ++totals.specials;
        break;
      case StepKind::kMakeDirectory: ++totals.directories; break;
      default:
        ++totals.files;
        if (!step.sourceFound.symbolicLink && !step.sourceFound.directory) {
          totals.bytes += step.sourceFound.size;
        }
        break;
    }
    if (step.fault == code::kOk && Replaces(step)) {
      ++totals.existing;
      if (step.targetNewer) ++totals.newer;
    }
  }
  return totals;
}

void ChooseReplaces(Plan& plan, ReplaceChoice choice) {
  for (Step& step : plan.steps) {
    if (!Replaces(step)) continue;
    step.included = choice == ReplaceChoice::kAll || (choice == ReplaceChoice::kOlder && step.targetOlder);
  }
}

}  // namespace sidewise
