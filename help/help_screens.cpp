#include "help/help_screens.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "help/help_pages.h"
#include "platform/event_reader.h"
#include "platform/keymap.h"

namespace sidewise {

namespace {

// The pages fill the screen: a border round it, the title on row 3, the
// prompt on the row above the bottom border (row 24 of 25).
constexpr int kTitleRow = 3;
constexpr int kPromptAbove = 1;
constexpr int kTextColumn = 3;
// The centred texts stand in the cells inside the border.
constexpr int kInnerColumn = 2;
// The window cleared before each page: 0-based from row 2 and column 2 to
// three rows and two columns before the edges (rows 2 to 22, columns 2 to 78 of 80 x 25).
constexpr int kClearLeft = 2;
constexpr int kClearTop = 2;
constexpr int kClearRightFromEdge = 2;
constexpr int kClearBottomFromEdge = 3;

// The lines of a later page stand from row 5, their texts after the key column.
constexpr int kFirstLaterRow = 5;
constexpr std::size_t kKeyColumnWidth = 15;

enum class Turn : std::uint8_t { kLeave, kNext, kPrevious };

// The keys of the help pages; any other key redraws the page. "Q" and "I"
// share their codes with PgDn and PgUp on the PC.
constexpr std::array kHelpKeymap{
    KeyRow<Turn>{Chord::Named(KeyName::kEsc), Turn::kLeave, "leave the help pages"},
    KeyRow<Turn>{Chord::Ctrl('C'), Turn::kLeave, "leave the help pages"},
    KeyRow<Turn>{Chord::Named(KeyName::kPgDn), Turn::kNext, "the next page"},
    KeyRow<Turn>{Chord::ExactCase('Q'), Turn::kNext, "the next page"},
    KeyRow<Turn>{Chord::Named(KeyName::kPgUp), Turn::kPrevious, "the previous page"},
    KeyRow<Turn>{Chord::ExactCase('I'), Turn::kPrevious, "the previous page"},
};

// The prompts of a page between two others and of the last page.
constexpr std::string_view kMiddlePrompt = kHelpPages[1].prompt;
constexpr std::string_view kLastPrompt = kHelpPages.back().prompt;

// The page a key turns to from `page`, of `pages`; 0 leaves the help pages.
int Turned(int page, int pages, Turn turn) {
  switch (turn) {
    case Turn::kLeave: return 0;
    case Turn::kNext: return std::min(page + 1, pages);
    case Turn::kPrevious: return std::max(page - 1, 1);
  }
  return page;
}

// The texts of one page to draw: the fixed lines, or those of a later page.
struct PageText {
  std::vector<std::pair<int, std::string>> lines;  // each with its row
  std::string_view prompt;
  bool legend = false;  // the looks of the rows on the row below the title
};

// The cells a line of a later page may take: those inside the border at 80
// columns, a cell kept free at each side.
constexpr std::size_t kLaterLineWidth = 76;

// The lines of the later pages: a title alone, or the key column and the text,
// a text too long for one line carried on below the key column at a space.
std::vector<std::string> LaterLines(std::span<const HelpEntry> later) {
  std::vector<std::string> lines;
  const std::string under(kKeyColumnWidth + 3, ' ');
  for (const HelpEntry& entry : later) {
    if (entry.keys.empty()) {
      lines.emplace_back(entry.text);
      continue;
    }
    std::string line = entry.keys;
    line.resize(std::max(line.size() + 1, kKeyColumnWidth), ' ');
    line += "-  ";
    std::string_view rest = entry.text;
    while (line.size() + rest.size() > kLaterLineWidth) {
      const std::size_t room = kLaterLineWidth - line.size();
      std::size_t cut = rest.rfind(' ', room);
      if (cut == std::string_view::npos || cut == 0) cut = room;  // one word longer than the room
      lines.push_back(line + std::string(rest.substr(0, cut)));
      rest.remove_prefix(std::min(rest.size(), cut + (rest[cut] == ' ' ? 1 : 0)));
      line = under;
    }
    lines.push_back(line + std::string(rest));
  }
  return lines;
}

PageText TextOfPage(int page, int pages, std::span<const std::string> later) {
  PageText text;
  if (page <= static_cast<int>(kHelpPages.size())) {
    const HelpPage& fixed = kHelpPages[static_cast<std::size_t>(page - 1)];
    for (const HelpLine& line : fixed.lines) text.lines.emplace_back(line.row, line.text);
    text.prompt = fixed.prompt;
    // The last fixed page leads on when later pages follow it.
    if (page < pages && text.prompt == kLastPrompt) text.prompt = kMiddlePrompt;
    text.legend = page == 1;
    return text;
  }
  const auto first = static_cast<std::size_t>(page - 1 - static_cast<int>(kHelpPages.size())) *
                     kLinesPerLaterPage;
  const std::size_t end = std::min(later.size(), first + kLinesPerLaterPage);
  for (std::size_t i = first; i < end; ++i) {
    text.lines.emplace_back(kFirstLaterRow + static_cast<int>(i - first), later[i]);
  }
  text.prompt = page < pages ? kMiddlePrompt : kLastPrompt;
  return text;
}

// The help lines are black on brown on either kind of screen.
constexpr int kLineForeground = 0;
constexpr int kLineBackground = 6;

// The row below the title, which the first page leaves free.
constexpr int kLegendRow = 4;

// The looks of the rows in the colours in use, each a sample in its own
// colour on a strip of the normal colour, centred.
void DrawLegend(Screen& screen, const ColourScheme& colours, int innerWidth) {
  const std::array<std::pair<std::u32string_view, std::uint8_t>, 8> looks{{
      {U" NEWER ", colours.newerAttr},
      {U" OLDER ", colours.olderAttr},
      {U" UNLIKE ", colours.unlikeAttr},
      {U" ONE SIDE ", colours.normalAttr},
      {U" NO ENTRY ", colours.listAttr},
      {U" MARKED ", colours.markedAttr},
      {U" BAR ", colours.barAttr},
      {U" MARKED BAR ", colours.markedBarAttr},
  }};
  int cells = 1;
  for (const auto& look : looks) cells += static_cast<int>(look.first.size()) + 1;
  int column = kInnerColumn + (innerWidth - cells) / 2;
  screen.PutText(column++, kLegendRow, U" ", colours.normalAttr);
  for (const auto& [sample, attr] : looks) {
    screen.PutText(column, kLegendRow, sample, attr);
    column += static_cast<int>(sample.size());
    screen.PutText(column++, kLegendRow, U" ", colours.normalAttr);
  }
}

void DrawPage(ProgramState& state, const PageText& text) {
  Screen& screen = state.screen;
  const ColourScheme& colours = state.colours;
  const int columns = screen.Columns();
  const int rows = screen.Rows();
  const int innerWidth = columns - 2;
  screen.ScrollWindow(kScrollUp, 0, kClearLeft, kClearTop, columns - kClearRightFromEdge,
                      rows - kClearBottomFromEdge, colours.warningAttr);
  screen.DrawBox('S', 'S', 1, 1, columns, rows, colours.normalAttr);
  screen.WriteCentred("HELP SCREEN", kInnerColumn, kTitleRow, innerWidth, colours.warningAttr,
                      colours.normalAttr);
  screen.SetTextColours(kLineForeground, kLineBackground);
  for (const auto& [row, line] : text.lines) {
    screen.MoveCursor(kTextColumn, row);
    screen.WriteText(line);
  }
  screen.WriteCentred(text.prompt, kInnerColumn, rows - kPromptAbove, innerWidth,
                      colours.warningAttr, colours.normalAttr);
  if (text.legend) DrawLegend(screen, colours, innerWidth);
}

}  // namespace

bool FixedPagesName(std::string_view helpName) {
  for (const HelpPage& page : kHelpPages) {
    for (const HelpLine& line : page.lines) {
      if (line.text.starts_with(" ")) continue;  // a line that goes on with the one above
      std::string_view keys = line.text.substr(0, line.text.find("  -  "));
      while (!keys.empty()) {
        const std::size_t comma = keys.find(',');
        std::string_view part = keys.substr(0, comma);
        part.remove_prefix(std::min(part.find_first_not_of(' '), part.size()));
        part = part.substr(0, part.find_last_not_of(' ') + 1);
        if (part == helpName) return true;
        keys = comma == std::string_view::npos ? std::string_view() : keys.substr(comma + 1);
      }
    }
  }
  return false;
}

void HelpScreens(ProgramState& state, Platform& platform, std::span<const HelpEntry> entries) {
  Screen& screen = state.screen;
  const std::vector<std::string> later = LaterLines(entries);
  CellBuffer saved;
  // The pages fill the screen as it is laid out, anew after a resize.
  int columns = 0;
  int rows = 0;
  const auto open = [&] {
    columns = screen.Columns();
    rows = screen.Rows();
    screen.SaveAndClear(saved, 1, 1, columns, rows, state.colours.warningAttr);
  };
  open();
  const BoxLayer layer(&state.boxes, open);
  const auto laterPages =
      static_cast<int>((later.size() + kLinesPerLaterPage - 1) / kLinesPerLaterPage);
  const int pages = static_cast<int>(kHelpPages.size()) + laterPages;
  int page = 1;
  while (page >= 1) {
    DrawPage(state, TextOfPage(page, pages, later));
    const InputEvent key = WaitKey(platform.events);
    if (key.kind == EventKind::kResize) state.boxes.LayOutAnew();
    // A notch of the wheel turns a page, away from the user back, towards on.
    if (key.kind == EventKind::kWheel) {
      page = Turned(page, pages, key.notches < 0 ? Turn::kPrevious : Turn::kNext);
    }
    const auto* row = FindKey(kHelpKeymap, key);
    if (row != nullptr) page = Turned(page, pages, row->action);
    screen.SetTextColours(7, 0);
  }
  screen.RestoreCells(saved, 1, 1, columns, rows);
}

}  // namespace sidewise
