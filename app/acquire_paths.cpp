#include "app/acquire_paths.h"

#include "dirmodel/paths.h"
#include "fileops/messages.h"

namespace sidewise {

namespace {

constexpr int kPromptColumn = 10;
constexpr int kFieldColumn = 28;
constexpr int kFieldWidth = 39;
constexpr int kFirstPromptRow = 9;
constexpr int kSecondPromptRow = 11;
constexpr int kBoxColumn = 8;
constexpr int kBoxRow = 7;
constexpr int kBoxWidth = 67;
constexpr int kBannerPause = 1000;
using keychar::kEsc;
constexpr std::uint8_t kBoxAttr = 0x07;

// Writes a prompt and the blue field behind it.
void WritePrompt(Screen& screen, int row, std::string_view prompt) {
  screen.MoveCursor(kPromptColumn, row);
  screen.WriteText(prompt);
  screen.SetTextColours(7, 1);
  screen.WriteText(std::string(kFieldWidth, ' '));
  screen.SetTextColours(7, 0);
}

// Edits an empty path in the field of a prompt row; whatever the field holds
// at its end is the path.
std::string AskPath(Screen& screen, Keyboard& keyboard, int row, std::uint8_t attr) {
  std::string path;
  // Paths are case-sensitive here: the field keeps what is typed.
  const FieldOptions options{kEsc, true, ' '};
  (void)EditField(screen, keyboard, path, kFieldColumn, row, attr, kFieldWidth, 1, options);
  return path;
}

}  // namespace

void AcquirePaths(ProgramState& state, Platform& platform, const std::vector<std::string>& paths,
                  const std::function<void()>& pathsKnown) {
  Screen& screen = state.screen;
  screen.SetTextColours(7, 0);
  screen.ClearScreen();

  std::string first;
  std::string second;
  if (paths.size() == 2) {
    first = paths[0];
    second = paths[1];
  } else if (paths.size() == 1) {
    first = paths[0];
    WritePrompt(screen, kFirstPromptRow, "Enter Second Path ");
    screen.DrawBox('D', 'D', kBoxColumn, kBoxRow, kBoxWidth, 4, kBoxAttr);
    second = AskPath(screen, platform.keyboard, kFirstPromptRow, 0x07);
  } else {
    screen.SetTextColours(7, 0);
    screen.ClearScreen();
    WritePrompt(screen, kFirstPromptRow, "Enter First Path  ");
    WritePrompt(screen, kSecondPromptRow, "Enter Second Path ");
    screen.DrawBox('D', 'D', kBoxColumn, kBoxRow, kBoxWidth, 7, kBoxAttr);
    first = AskPath(screen, platform.keyboard, kFirstPromptRow, 0x10);
    second = AskPath(screen, platform.keyboard, kSecondPromptRow, 0x10);
  }

  screen.ClearScreen();
  screen.MoveCursor(36, 5);
  screen.WriteText("SIDEWISE");
  screen.MoveCursor(40, 13);

  state.left.path = NormalisePath(platform.files, first);
  state.right.path = NormalisePath(platform.files, second);

  // Two names of one directory (a link, a bind mount) are refused as well.
  const std::string leftDirectory = DirectoryPart(state.left.path);
  const std::string rightDirectory = DirectoryPart(state.right.path);
  const bool same = leftDirectory == rightDirectory ||
                    platform.files.SameDirectory(leftDirectory, rightDirectory);
  if (!same && pathsKnown) pathsKnown();
  Pause(platform, kBannerPause);
  if (same) {
    state.startError = code::kPathsMustDiffer;
    ShowError(state, platform, state.startError);
  }
}

}  // namespace sidewise
