#include "app/acquire_paths.h"

#include <memory>
#include <optional>

#include "dirmodel/paths.h"
#include "platform/event_reader.h"
#include "platform/utf8.h"
#include "screen/classic_area.h"
#include "ui/messages.h"

namespace sidewise {

namespace {

constexpr int kPromptColumn = 10;
constexpr int kFieldColumn = 28;
constexpr int kFieldWidth = 39;
// The longest path the host takes (PATH_MAX less its closing NUL), in bytes.
constexpr std::size_t kLongestPath = 4095;
constexpr int kFirstPromptRow = 9;
constexpr int kSecondPromptRow = 11;
constexpr int kBoxColumn = 8;
constexpr int kBoxRow = 7;
constexpr int kBoxWidth = 67;
constexpr int kBannerPause = 1000;
// The title looks for a key this often while it shows.
constexpr int kBannerLook = 50;
constexpr std::uint8_t kBoxAttr = 0x07;

// Shows the title for its time, or until a key, which ends it and does nothing else.
void ShowBanner(Platform& platform) {
  for (int shown = 0; shown < kBannerPause; shown += kBannerLook) {
    if (KeyTyped(platform.events)) return;
    Pause(platform, kBannerLook);
  }
}

// Writes a prompt and the blue field behind it.
void WritePrompt(Screen& screen, int row, std::string_view prompt) {
  screen.MoveCursor(kPromptColumn, row);
  screen.WriteText(prompt);
  screen.SetTextColours(7, 1);
  screen.WriteText(std::string(kFieldWidth, ' '));
  screen.SetTextColours(7, 0);
}

// Why a typed path is refused: it names nothing, its directory does not
// exist, or its host cannot be reached or read (the read of the side would
// end there); 0 when it is taken.
MessageCode RefusalOf(Files& files, const std::string& path, const std::string& pattern) {
  if (NamesNothing(files, path, pattern)) return code::kPathNotFound;
  FoundEntry entry;
  std::unique_ptr<DirectorySearch> search;
  const MessageCode found = files.FindFirst(pattern, attr::kAll, entry, search);
  if (found == code::kPathNotFound) return code::kDirectoryNotFound;
  // A host that cannot be reached or read is asked for again as well.
  if (found == code::kCannotConnect || found == code::kHostNeedsGnuFind) return found;
  return code::kOk;
}

// Edits an empty path in the field of a prompt row; whatever the field holds
// at its end is the path, and its search pattern is returned. A path that is
// refused is edited again, from the end of what was typed.
std::string AskPattern(ProgramState& state, Platform& platform, int row, std::uint8_t attr) {
  std::string path;
  // Paths are case-sensitive here: the field keeps what is typed, and scrolls
  // within its cells up to the longest path the host takes.
  const FieldOptions options{{Chord::Named(KeyName::kEsc), Chord::Ctrl('C')}, ' ', kLongestPath};
  int start = 1;
  for (;;) {
    (void)EditField(state.screen, platform.events, path, kFieldColumn, row, attr, kFieldWidth,
                    start, options);
    std::string pattern = NormalisePath(platform.files, path);
    const MessageCode refusal = RefusalOf(platform.files, path, pattern);
    if (refusal == code::kOk) return pattern;
    ShowError(CanvasOf(state, platform), platform.events, platform.clock, refusal);
    start = static_cast<int>(DisplayChars(path).size()) + 1;
  }
}

}  // namespace

void AcquirePaths(ProgramState& state, Platform& platform, const std::vector<std::string>& paths,
                  const std::function<void()>& pathsKnown) {
  Screen& screen = state.screen;
  std::optional<ClassicArea> area(std::in_place, CanvasOf(state, platform), Edge::kTop);
  screen.SetTextColours(7, 0);
  screen.ClearScreen();

  // The search patterns of the paths given on the command line; one that
  // names nothing ends the program.
  std::vector<std::string> patterns;
  if (paths.size() <= 2) {
    for (const std::string& path : paths) {
      patterns.push_back(NormalisePath(platform.files, path));
      if (NamesNothing(platform.files, path, patterns.back())) {
        state.startError = code::kPathNotFound;
        ShowError(CanvasOf(state, platform), platform.events, platform.clock, state.startError);
        return;
      }
    }
  }

  if (patterns.size() == 1) {
    WritePrompt(screen, kFirstPromptRow, "Enter Second Path ");
    screen.DrawBox('D', 'D', kBoxColumn, kBoxRow, kBoxWidth, 4, kBoxAttr);
    patterns.push_back(AskPattern(state, platform, kFirstPromptRow, 0x07));
  } else if (patterns.empty()) {
    screen.SetTextColours(7, 0);
    screen.ClearScreen();
    WritePrompt(screen, kFirstPromptRow, "Enter First Path  ");
    WritePrompt(screen, kSecondPromptRow, "Enter Second Path ");
    screen.DrawBox('D', 'D', kBoxColumn, kBoxRow, kBoxWidth, 7, kBoxAttr);
    patterns.push_back(AskPattern(state, platform, kFirstPromptRow, 0x10));
    patterns.push_back(AskPattern(state, platform, kSecondPromptRow, 0x10));
  }

  screen.ClearScreen();
  if (state.settings.titleScreen) {
    screen.MoveCursor(36, 5);
    screen.WriteText("SIDEWISE");
    screen.MoveCursor(40, 13);
  }

  area.reset();
  state.left.path = patterns[0];
  state.right.path = patterns[1];

  // Two names of one directory (a link, a bind mount) are refused as well.
  const bool same = SameDirectoryOfPaths(platform.files, state.left.path, state.right.path);
  if (!same && pathsKnown) pathsKnown();
  if (state.settings.titleScreen) ShowBanner(platform);
  if (same) {
    state.startError = code::kPathsMustDiffer;
    ShowError(CanvasOf(state, platform), platform.events, platform.clock, state.startError);
  }
}

}  // namespace sidewise
