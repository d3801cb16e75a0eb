#include "fileops/transfer_plan.h"

#include <algorithm>

#include "dirmodel/paths.h"
#include "fileops/inside_check.h"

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

class Survey {
 public:
  Survey(Files& files, TransferPlan& plan, const DateTolerance& tolerance,
         const SurveyWatch& watch)
      : files_(files), plan_(plan), tolerance_(tolerance), watch_(watch) {}

  // The target side's directory and the parents it lacks.
  void FindMissingSide() {
    std::string at = plan_.toDirectory;
    std::vector<std::string> missing;
    FileIdentity here;
    while (!at.empty() && at != "/" && files_.Identify(at, here) == code::kOk && !here.exists) {
      missing.push_back(at);
      at = std::string(ParentOf(at));
    }
    plan_.sideDirectoriesToMake.assign(missing.rbegin(), missing.rend());
    (void)files_.Identify(plan_.fromDirectory, plan_.fromIdentity);
    (void)files_.Identify(plan_.toDirectory, toIdentity_);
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
    FileIdentity identity;
    const MessageCode result = files_.IdentifyName(plan_.fromDirectory + name, identity);
    if (identity.directory) {
      const std::string parent = plan_.toDirectory + std::string(ParentOf(name));
      if (LiesOnTheWayTo(files_, identity, parent)) {
        plan_.refused = code::kIntoItself;
        plan_.refusedName = name;
        return false;
      }
    }
    Add(name, index, identity, result == code::kOk && !identity.exists ? code::kFileNotFound
                                                                       : result);
    return identity.directory;
  }

 private:
  // The directories missing on the target side on the way to a name such as
  // "a/b/c.txt" (a row of the tree view): "a" and "a/b", made as their sources.
  void AddWayTo(const std::string& name, std::size_t index) {
    for (std::string::size_type slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      const std::string part = name.substr(0, slash);
      if (std::find(way_.begin(), way_.end(), part) != way_.end()) continue;
      FileIdentity target;
      (void)files_.IdentifyName(plan_.toDirectory + part, target);
      if (target.exists) continue;
      way_.push_back(part);
      PlannedEntry entry;
      entry.kind = PlannedKind::kDirectory;
      entry.name = part;
      entry.source = index;
      entry.onTheWay = true;
      (void)files_.Identify(plan_.fromDirectory + part, entry.identity);
      plan_.entries.push_back(std::move(entry));
    }
  }

  // `targetMayExist` false: the target's directory is missing, so is the target.
  void Add(const std::string& name, std::size_t index, const FileIdentity& identity,
           MessageCode fault, bool targetMayExist = true) {
    PlannedEntry entry;
    entry.name = name;
    entry.source = index;
    entry.identity = identity;
    entry.fault = fault;
    entry.kind = identity.directory      ? PlannedKind::kDirectory
                 : identity.symbolicLink ? PlannedKind::kLink
                 : identity.regular      ? PlannedKind::kFile
                 : identity.exists       ? PlannedKind::kSpecial
                                         : PlannedKind::kFile;
    if (entry.kind != PlannedKind::kSpecial && fault == code::kOk && targetMayExist) {
      entry.fault = files_.IdentifyName(plan_.toDirectory + name, entry.target);
    }
    ++plan_.counted;
    if (watch_ && plan_.counted % kEntriesBetweenWatches == 0 && !watch_(plan_.counted)) {
      plan_.refused = code::kCopyStopped;
    }
    switch (entry.kind) {
      case PlannedKind::kSpecial: ++plan_.specials; break;
      case PlannedKind::kDirectory: ++plan_.directories; break;
      case PlannedKind::kFile: plan_.bytes += identity.size; [[fallthrough]];
      case PlannedKind::kLink: ++plan_.files; break;
    }
    if (entry.fault == code::kOk && entry.target.exists) Judge(entry);
    const bool descend = entry.kind == PlannedKind::kDirectory && entry.fault == code::kOk &&
                         plan_.refused == code::kOk;
    plan_.entries.push_back(std::move(entry));
    if (descend) Descend(plan_.entries.size() - 1);
  }

  // A taken target: a directory takes no file, and a directory merges only
  // into a directory; a file's target is judged by its date.
  void Judge(PlannedEntry& entry) {
    if (entry.kind == PlannedKind::kDirectory) {
      if (!entry.target.directory) entry.fault = code::kTargetNotDirectory;
      return;
    }
    if (entry.target.directory) {
      entry.fault = code::kTargetIsDirectory;
      return;
    }
    if (SameFile(entry.identity, entry.target)) {
      entry.fault = code::kSameFile;
      return;
    }
    ++plan_.existing;
    const DirEntry from = DatedEntry(entry.identity);
    const DirEntry to = DatedEntry(entry.target);
    if (SameDate(from, to, tolerance_)) return;
    entry.targetNewer = to.stamp > from.stamp;
    entry.targetOlder = !entry.targetNewer;
    if (entry.targetNewer) ++plan_.newer;
  }

  // The entries of the planned directory, in name order; a directory that
  // is one of its own parents (a loop of bind mounts) or the target side's
  // directory itself is not gone into.
  void Descend(std::size_t at) {
    const PlannedEntry directory = plan_.entries[at];
    const bool loop = std::any_of(parents_.begin(), parents_.end(), [&](const FileIdentity& p) {
      return SameFile(p, directory.identity);
    });
    if (loop || SameFile(directory.identity, toIdentity_)) {
      plan_.entries[at].fault = code::kIntoItself;
      return;
    }
    std::vector<std::pair<std::string, FileIdentity>> children;
    const MessageCode listed = files_.ListEntries(plan_.fromDirectory + directory.name, children);
    if (listed != code::kOk) {
      plan_.entries[at].fault = listed;
      return;
    }
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    parents_.push_back(directory.identity);
    for (const auto& [name, identity] : children) {
      if (plan_.refused != code::kOk) break;
      // A name gone before it could be asked about fails as not found.
      Add(directory.name + "/" + name, directory.source, identity,
          identity.exists ? code::kOk : code::kFileNotFound, directory.target.exists);
    }
    parents_.pop_back();
  }

  Files& files_;
  TransferPlan& plan_;
  const DateTolerance& tolerance_;
  const SurveyWatch& watch_;
  FileIdentity toIdentity_;
  std::vector<FileIdentity> parents_;  // the directories being gone through
  std::vector<std::string> way_;       // the directories on the way already planned
};

}  // namespace

TransferPlan SurveyTransfer(Files& files, const std::string& fromDirectory,
                            const std::string& toDirectory,
                            const std::vector<std::string>& sources,
                            const DateTolerance& tolerance, const SurveyWatch& watch) {
  TransferPlan plan;
  plan.fromDirectory = fromDirectory;
  plan.toDirectory = toDirectory;
  plan.sources = sources.size();
  Survey survey(files, plan, tolerance, watch);
  survey.FindMissingSide();
  plan.coveredBy.resize(sources.size());
  std::vector<std::size_t> directories;  // the sources that are directories
  for (std::size_t index = 0; index < sources.size(); ++index) {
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
  return plan;
}

}  // namespace sidewise
