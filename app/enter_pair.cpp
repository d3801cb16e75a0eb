#include "app/enter_pair.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/detail_line.h"
#include "app/main_loop.h"
#include "app/read_sides.h"
#include "dirmodel/paths.h"
#include "platform/remote_path.h"
#include "ui/messages.h"
#include "screen/status_area.h"
#include "screen/view.h"

namespace sidewise {

namespace {

// Where the bar and the window go once the new pair is shown.
struct Placement {
  std::string barName;      // the bar goes to the row of this name, or the nearest after it
  std::size_t wantedFirst;  // the window's first row, where the bar's row allows it
  bool centred;             // else the bar's row about the middle of the page
};

// The name part of a side's search pattern ("*.txt"), which goes with it
// from one directory to the next.
std::string NamePart(const std::string& path) { return path.substr(DirectoryPart(path).size()); }

// Reads one side's result into `list`: true when the side can be shown (an
// empty match, or no directory at all, which the counts say); else the
// error is shown.
bool Usable(ProgramState& state, Platform& platform, const ReadResult& result, DirList& list) {
  if (result.code == code::kOk || result.code == code::kNoMoreFiles) return true;
  if (result.code == code::kPathNotFound || result.code == code::kDirectoryNotFound) {
    list.noDirectory = true;
    return true;
  }
  ShowError(CanvasOf(state, platform), platform.events, platform.clock, result.code);
  return false;
}

// The window's first row: `wanted` where the page stays full, then moved so
// that the bar's row, when it is given, is on the page.
std::size_t WindowFirst(std::size_t wanted, std::optional<std::size_t> barIndex,
                        std::size_t pageRows, std::size_t rowCount) {
  const std::size_t lastFull = rowCount > pageRows ? rowCount - pageRows : 0;
  std::size_t first = std::min(wanted, lastFull);
  if (!barIndex) return first;
  if (*barIndex < first) first = *barIndex;
  if (*barIndex >= first + pageRows) first = *barIndex - pageRows + 1;
  return first;
}

void ShowLists(ProgramState& state, Platform& platform, DirList left, DirList right,
               const Placement& placement, std::string& said);

// Reads both paths (at once, a thread each; their whole trees in the tree
// view) and shows them as the pair, the bar placed as asked. Two names of one
// directory are refused with 200, a side that cannot be read shows its
// message, and a read of the trees may be stopped with Esc: in these cases
// nothing changes and the result is false. `said` is what the detail row
// tells until the next key.
bool ShowPair(ProgramState& state, Platform& platform,
              const std::string& leftPath, const std::string& rightPath,
              const Placement& placement, std::string& said) {
  if (SameDirectoryOfPaths(platform.files, leftPath, rightPath)) {
    ShowError(CanvasOf(state, platform), platform.events, platform.clock, code::kPathsMustDiffer);
    return false;
  }
  SideReads reads;
  reads.Start(platform.files, leftPath, rightPath, state.comparison.TreeView(),
              state.comparison.Excludes());
  if (state.comparison.TreeView() && !AwaitReads(state, platform, reads)) {
    said = "Reading stopped: nothing changed";
    return false;
  }
  DirList left;
  DirList right;
  left.path = leftPath;
  right.path = rightPath;
  const ReadResult leftResult = reads.Take(Side::kLeft, left);
  const ReadResult rightResult = reads.Take(Side::kRight, right);
  // A lost connection to a side's host is said on the detail row, the lists kept.
  for (const auto& [result, path] : {std::pair{leftResult, &leftPath}, {rightResult, &rightPath}}) {
    if (result.code != code::kConnectionLost) continue;
    said = "CONNECTION TO " + RemoteOf(*path).value_or(RemoteSpec{}).host +
           " LOST: the lists stay as they were";
    return false;
  }
  if (!Usable(state, platform, leftResult, left) || !Usable(state, platform, rightResult, right)) {
    return false;
  }
  ShowLists(state, platform, std::move(left), std::move(right), placement, said);
  return true;
}

// Shows the lists as the pair, the bar placed as asked; `said` as ShowPair's.
void ShowLists(ProgramState& state, Platform& platform, DirList left, DirList right,
               const Placement& placement, std::string& said) {
  // Marks and what comparing found stay with their files.
  state.comparison.ReplaceSides(std::move(left), std::move(right));
  const std::size_t count = state.rows.size();
  std::size_t barIndex = RowAtOrAfter(state.rows, state.left, state.right, placement.barName);
  if (barIndex >= count && count > 0) barIndex = count - 1;
  const auto pageRows = static_cast<std::size_t>(state.layout.ListRows());
  const std::size_t wanted = !placement.centred      ? placement.wantedFirst
                             : barIndex > pageRows / 2 ? barIndex - pageRows / 2
                                                       : 0;
  // Without the bar, the window alone keeps its place.
  const bool followsBar = state.view.barOn || placement.centred;
  state.view.first =
      WindowFirst(wanted, followsBar ? std::optional(barIndex) : std::nullopt, pageRows, count);
  if (state.view.barOn) Reveal(state, barIndex);
  ShowCounts(state, platform);
  said = UnreadText(state);
}

// The name of the paired row under the bar; empty when the bar is on no row.
std::string NameUnderBar(const ProgramState& state) {
  const std::size_t index = state.view.cursor;
  if (!state.view.barOn || index >= state.rows.size()) return {};
  return std::string(NameOfRow(state.left, state.right, state.rows[index]));
}

// The bar kept on the name under it and the window where it is.
Placement PlaceKept(const ProgramState& state) {
  std::string barName = NameUnderBar(state);
  // The bar below the last row stays at the end of the list.
  if (state.view.barOn && !state.rows.empty() && state.view.cursor >= state.rows.size()) {
    barName = NameOfRow(state.left, state.right, state.rows.back());
  }
  return Placement{barName, state.view.first, false};
}

}  // namespace

std::string EnterPair(ProgramState& state, Platform& platform) {
  const Side side = state.view.side;
  if (!BarShowsEntry(state)) return {};
  const DirEntry& entry = state.List(side)[state.rows[state.view.cursor].Of(side)];
  if (!attr::IsDirectory(entry.attr)) return {};
  const std::string name(entry.name);
  if (name == ".") return {};
  if (name == "..") return LeavePair(state, platform);
  auto inside = [&name](const std::string& path) {
    return DirectoryPart(path) + name + "/" + NamePart(path);
  };
  std::string said;
  ShowPair(state, platform, inside(state.left.path), inside(state.right.path),
           Placement{"", 0, false}, said);
  return said;
}

std::string LeavePair(ProgramState& state, Platform& platform) {
  const std::string leftDirectory = DirectoryPart(state.left.path);
  const std::string rightDirectory = DirectoryPart(state.right.path);
  // At a root ("/", or "host:/" of a remote side) there is no parent to go to.
  if (ParentOf(leftDirectory).empty() || ParentOf(rightDirectory).empty()) return {};
  auto parent = [](const std::string& path) {
    const std::string directory = DirectoryPart(path);
    return DirectoryPart(directory.substr(0, directory.size() - 1)) + NamePart(path);
  };
  const Side side = state.view.barOn ? state.view.side : Side::kLeft;
  const std::string cameFrom(LastPart(DirectoryPart(state.List(side).path)));
  std::string said;
  ShowPair(state, platform, parent(state.left.path), parent(state.right.path),
           Placement{cameFrom, 0, true}, said);
  return said;
}

std::string ReadPairAgain(ProgramState& state, Platform& platform) {
  const std::string leftPath = state.left.path;
  const std::string rightPath = state.right.path;
  std::string said;
  ShowPair(state, platform, leftPath, rightPath, PlaceKept(state), said);
  return said;
}

std::string ShowPairAgain(ProgramState& state, Platform& platform, DirList left, DirList right) {
  std::string said;
  ShowLists(state, platform, std::move(left), std::move(right), PlaceKept(state), said);
  return said;
}

std::string SwitchTreeView(ProgramState& state, Platform& platform) {
  std::string barName = NameUnderBar(state);
  // Back in the directories the bar goes to the one that holds its entry.
  Comparison& comparison = state.comparison;
  if (comparison.TreeView()) barName = barName.substr(0, barName.find('/'));
  comparison.SetTreeView(!comparison.TreeView());
  const std::string leftPath = state.left.path;
  const std::string rightPath = state.right.path;
  std::string said;
  if (!ShowPair(state, platform, leftPath, rightPath, Placement{barName, 0, true},
                said)) {
    comparison.SetTreeView(!comparison.TreeView());
  }
  return said;
}

}  // namespace sidewise
