#include "ui/plan_preview.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/event_reader.h"
#include "platform/utf8.h"
#include "ui/plan_preview_text.h"

namespace sidewise {

namespace {

using enum PreviewAction;

constexpr std::array kPreviewKeymap{
    KeyRow<PreviewAction>{Chord::Named(KeyName::kUp), kUp, "Move The Bar Up A Step"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kDown), kDown, "Move The Bar Down A Step"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kPgUp), kPageUp, "Move The Bar Up A Page"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kPgDn), kPageDown, "Move The Bar Down A Page"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kHome), kFirst, "Move The Bar To The First Step"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kEnd), kLast, "Move The Bar To The Last Step"},
    KeyRow<PreviewAction>{Chord::Char(' '), kSwitch,
                          "Leave Out Or Take In The Step And All Below It"},
    KeyRow<PreviewAction>{Chord::Char('A'), kReplaceAll, "Take In Every Replace"},
    KeyRow<PreviewAction>{Chord::Char('O'), kReplaceOlder,
                          "Take In Only The Replaces Of An Older Target"},
    KeyRow<PreviewAction>{Chord::Char('S'), kSkipAll, "Leave Out Every Replace"},
    KeyRow<PreviewAction>{Chord::Char('='), kCompareFirst,
                          "Compare The Pairs Of Equal Date And Size, Then Plan Anew"},
    KeyRow<PreviewAction>{Chord::Char('U'), kSwitchMirror,
                          "Switch Between Mirror And Update (Nothing Deleted)"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kRight), kPickRight,
                          "On A Conflict: The Left Over The Right"},
    KeyRow<PreviewAction>{Chord::Char('>'), kPickRight, "On A Conflict: The Left Over The Right"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kLeft), kPickLeft,
                          "On A Conflict: The Right Over The Left"},
    KeyRow<PreviewAction>{Chord::Char('<'), kPickLeft, "On A Conflict: The Right Over The Left"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kEnter), kRun, "Run The Steps That Are In"},
    KeyRow<PreviewAction>{Chord::Named(KeyName::kEsc), kCancel, "Cancel: Nothing Is Done"},
    KeyRow<PreviewAction>{Chord::Ctrl('C'), kCancel, "Cancel: Nothing Is Done"},
};

// The rows of the preview at a screen height: two of the head line, the
// column headings, the list, a line and the key line.
constexpr int kHeadRows = 2;
constexpr int kHeadingRow = 3;
constexpr int kFirstRow = 4;
constexpr int kRowsBelowList = 2;

int ListRowsOf(int rows) { return rows - kFirstRow + 1 - kRowsBelowList; }

// The parts of the head over two rows of `cells` cells, the first row broken
// after a ";"; where they need more, the last part (what is left out) still
// ends the second row, after a "~" for those that give way.
std::array<std::string, kHeadRows> HeadRows(const std::vector<std::string>& parts,
                                            std::size_t cells) {
  std::array<std::vector<std::string>, kHeadRows> placed;
  std::size_t next = 0;
  for (auto& row : placed) {
    // A row that more parts follow ends with ";".
    const std::size_t room = &row == &placed.back() ? cells : cells - 1;
    std::size_t used = 0;
    for (; next < parts.size(); ++next) {
      const std::size_t width = CellWidth(parts[next]) + (row.empty() ? 0 : 2);
      if (!row.empty() && used + width > room) break;
      row.push_back(FitCells(parts[next], cells).first);
      used += width;
    }
  }
  if (next < parts.size()) {
    std::vector<std::string>& last = placed.back();
    const std::string end = "~; " + parts.back();
    auto width = [&last] {
      std::size_t taken = 0;
      for (const std::string& part : last) taken += CellWidth(part) + 2;
      return taken;
    };
    while (!last.empty() && width() + CellWidth(end) > cells) last.pop_back();
    last.push_back(FitCells(end, cells).first);
  }
  std::array<std::string, kHeadRows> rows;
  for (std::size_t i = 0; i < kHeadRows; ++i) {
    for (const std::string& part : placed[i]) rows[i] += (rows[i].empty() ? "" : "; ") + part;
    if (i + 1 < kHeadRows && !placed[i + 1].empty()) rows[i] += ';';
  }
  return rows;
}

// Where the user looks: the rows, the bar on a step's row, the first row shown,
// and a message on the key line until the next key.
struct View {
  std::vector<PreviewLine> lines;
  std::map<std::size_t, std::string> titles;  // by the row of each title
  std::size_t bar = 0;
  std::size_t first = 0;
  std::string message;

  [[nodiscard]] bool HasSteps() const { return lines.size() > 1; }
  // The step row at or after `from`, else the last step row before it.
  [[nodiscard]] std::size_t StepRowFrom(std::size_t from) const {
    from = std::min(from, lines.size() - 1);
    for (std::size_t i = from; i < lines.size(); ++i) {
      if (!lines[i].title) return i;
    }
    return StepRowUpTo(from);
  }
  // The step row at or before `from`, else the first step row after it.
  [[nodiscard]] std::size_t StepRowUpTo(std::size_t from) const {
    for (std::size_t i = std::min(from, lines.size() - 1) + 1; i-- > 0;) {
      if (!lines[i].title) return i;
    }
    return StepRowFrom(from);
  }
  // The window moved as little as shows the bar (and the title of its group
  // when it is the group's first step), and no further down than fills it.
  void Reveal(int rows) {
    const auto shown = static_cast<std::size_t>(std::max(rows, 1));
    const std::size_t top = bar > 0 && lines[bar - 1].title ? bar - 1 : bar;
    if (top < first) first = top;
    if (bar >= first + shown) first = bar - shown + 1;
    first = std::min(first, lines.size() > shown ? lines.size() - shown : 0);
  }
};

void MoveBar(View& view, PreviewAction action, int rows) {
  if (!view.HasSteps()) return;
  const auto page = static_cast<std::size_t>(std::max(rows, 1));
  switch (action) {
    case kUp: view.bar = view.bar > 0 ? view.StepRowUpTo(view.bar - 1) : view.bar; break;
    case kDown: view.bar = view.StepRowFrom(view.bar + 1); break;
    case kPageUp: view.bar = view.StepRowUpTo(view.bar > page ? view.bar - page : 0); break;
    case kPageDown: view.bar = view.StepRowFrom(view.bar + page); break;
    case kFirst: view.bar = view.StepRowFrom(0); break;
    case kLast: view.bar = view.StepRowUpTo(view.lines.size() - 1); break;
    default: break;
  }
}

void PutRow(Screen& screen, int row, const std::string& text, std::uint8_t attr) {
  screen.PutText(1, row, CellChars(text), attr);
}

void Draw(const Canvas& canvas, const Plan& plan, const View& view) {
  Screen& screen = canvas.screen;
  const ColourScheme& colours = canvas.colours;
  const int width = screen.Columns();
  const int rows = screen.Rows();
  const auto cells = static_cast<std::size_t>(width);
  const std::string blank(cells, ' ');
  const auto head = HeadRows(PlanHeadParts(plan), cells - 2);
  for (int i = 0; i < kHeadRows; ++i) {
    PutRow(screen, 1 + i, blank, colours.normalAttr);
    PutRow(screen, 1 + i, " " + head[static_cast<std::size_t>(i)], colours.normalAttr);
  }
  PutRow(screen, kHeadingRow, HeadingText(width), colours.normalAttr);

  const StepColumns columns = StepColumnsFor(width);
  const int listRows = ListRowsOf(rows);
  for (int i = 0; i < listRows; ++i) {
    const int row = kFirstRow + i;
    const std::size_t index = view.first + static_cast<std::size_t>(i);
    if (index >= view.lines.size()) {
      PutRow(screen, row, blank, colours.normalAttr);
      continue;
    }
    const PreviewLine& line = view.lines[index];
    if (line.title) {
      const auto [title, used] = FitCells(" " + view.titles.at(index), cells);
      PutRow(screen, row, title + std::string(cells - used, ' '), colours.warningAttr);
      continue;
    }
    const Step& step = plan.steps[line.step];
    const bool barred = index == view.bar;
    std::string text = StepRowText(step, width);
    if (step.role == SyncRole::kConflict) text.replace(1, 3, ConflictBox(plan, step));
    PutRow(screen, row, text, barred ? colours.barAttr : colours.normalAttr);
    // A target newer than its source stands out (bold and underlined on a
    // monochrome screen), and its "NEWER" says it without colour.
    if (!barred && step.targetNewer && step.targetFound.exists && step.kind != StepKind::kSkip) {
      screen.PaintAttr(columns.targetDate, row, columns.end - columns.targetDate + 1,
                       colours.unlikeAttr);
    }
  }
  PutRow(screen, rows - 1, Cp437(0xC4, cells), colours.normalAttr);
  PutRow(screen, rows, blank, colours.normalAttr);
  if (view.message.empty()) {
    const std::string_view keys = plan.sync == SyncMode::kNone ? kPreviewKeyLine : kSyncKeyLine;
    PutRow(screen, rows, " " + std::string(keys), colours.normalAttr);
  } else {
    const std::string text = " " + view.message + " ";
    screen.PutText(1, rows, CellChars(text), colours.errorAttr);
  }
}

// Follows a resize of the terminal: the grid takes the new size at once.
void FollowSize(Display& display) {
  const ScreenSize size = display.Size();
  if (size != display.GridSize()) display.ResizeGrid(size);
}


// Space on a conflict's row leaves both its ways out.
void LeaveConflictAlone(Plan& plan, const std::string& name) {
  for (Step& step : plan.steps) {
    if (step.role == SyncRole::kConflict && step.name == name) step.included = false;
  }
}

PreviewAnswer Preview(const Canvas& canvas, EventSource& events, Plan& plan) {
  Screen& screen = canvas.screen;
  Display& display = screen.display();
  const ScreenArea area = screen.Area();
  screen.SetArea({});
  const ScreenSize opened = display.GridSize();
  CellBuffer saved;
  screen.ReadCells(saved, 1, 1, opened.columns, opened.rows);

  View view;
  view.lines = PreviewLines(plan);
  // A title counts the newer targets of its group, in or out.
  std::map<std::size_t, std::size_t> newer;  // by the row of each title
  std::size_t titleRow = 0;
  for (std::size_t i = 0; i < view.lines.size(); ++i) {
    const PreviewLine& line = view.lines[i];
    if (line.title) {
      titleRow = i;
      newer[i] = 0;
    } else if (ReplacesTarget(plan.steps[line.step]) && plan.steps[line.step].targetNewer) {
      ++newer[titleRow];
    }
  }
  for (const auto& [row, count] : newer) view.titles[row] = GroupTitle(view.lines[row].key, count);
  if (view.HasSteps()) view.bar = view.StepRowFrom(0);
  PreviewAnswer answer = PreviewAnswer::kCancel;
  // A click made before the preview opened does not count.
  EventReader reader(events);
  for (;;) {
    view.Reveal(ListRowsOf(screen.Rows()));
    Draw(canvas, plan, view);
    const InputEvent event = reader.Next();
    if (event.kind == EventKind::kResize) {
      FollowSize(display);
      continue;
    }
    if (event.kind == EventKind::kWheel) {
      // Three steps a notch, as Up and Down move the bar.
      for (int k = 0; k < std::abs(event.WheelRows()); ++k) {
        MoveBar(view, event.WheelRows() < 0 ? kUp : kDown, ListRowsOf(screen.Rows()));
      }
      continue;
    }
    if (event.kind == EventKind::kMouse) {
      // A click on a step's row puts the bar there.
      const int offset = event.row - kFirstRow;
      const bool onList = offset >= 0 && offset < ListRowsOf(screen.Rows());
      const std::size_t index = view.first + static_cast<std::size_t>(std::max(offset, 0));
      if (event.action == MouseAction::kPress && onList && index < view.lines.size() &&
          !view.lines[index].title) {
        view.bar = index;
      }
      continue;
    }
    const auto* row = FindKey(kPreviewKeymap, event);
    if (row == nullptr) continue;
    view.message.clear();
    const PreviewAction action = row->action;
    if (action == kCancel) break;
    if (action == kRun) {
      if (std::any_of(plan.steps.begin(), plan.steps.end(), Runs)) {
        answer = PreviewAnswer::kRun;
        break;
      }
      view.message = kNothingInText;
    } else if (action == kCompareFirst) {
      if (plan.notCompared > 0) {
        answer = PreviewAnswer::kCompareFirst;
        break;
      }
      view.message = kNothingToCompareText;
    } else if (action == kSwitchMirror) {
      if (plan.sync == SyncMode::kMirror || plan.sync == SyncMode::kUpdate) {
        SwitchMirror(plan);
      } else {
        view.message = kNoMirrorText;
      }
    } else if (action == kPickRight || action == kPickLeft) {
      const Step* step = view.HasSteps() ? &plan.steps[view.lines[view.bar].step] : nullptr;
      if (step != nullptr && step->role == SyncRole::kConflict) {
        PickConflict(plan, step->name, action == kPickRight ? Side::kRight : Side::kLeft);
      } else {
        view.message = kNoConflictText;
      }
    } else if (action == kSwitch) {
      if (!view.HasSteps()) continue;
      const Step& step = plan.steps[view.lines[view.bar].step];
      if (step.role == SyncRole::kConflict) {
        LeaveConflictAlone(plan, step.name);
      } else {
        SwitchStep(plan, view.lines[view.bar].step);
      }
    } else if (action == kReplaceAll || action == kReplaceOlder || action == kSkipAll) {
      ChooseReplaces(plan, action == kReplaceAll     ? ReplaceRule::kAll
                           : action == kReplaceOlder ? ReplaceRule::kOlder
                                                     : ReplaceRule::kNone);
    } else {
      MoveBar(view, action, ListRowsOf(screen.Rows()));
    }
  }

  if (display.GridSize() == opened) screen.RestoreCells(saved, 1, 1, opened.columns, opened.rows);
  screen.SetArea(area);
  canvas.Flush();
  return answer;
}

}  // namespace

std::span<const KeyRow<PreviewAction>> PlanPreviewKeymap() { return kPreviewKeymap; }

bool PreviewPlan(const Canvas& canvas, EventSource& events, Plan& plan) {
  return Preview(canvas, events, plan) == PreviewAnswer::kRun;
}

PreviewAnswer PreviewSyncPlan(const Canvas& canvas, EventSource& events, Plan& plan) {
  return Preview(canvas, events, plan);
}

}  // namespace sidewise
