#include "dirmodel/line_diff.h"

#include <git2.h>

#include <algorithm>

#include "platform/utf8.h"

namespace sidewise {

namespace {

// The text with every line end made LF, for the diff.
std::string WithPlainEnds(std::string_view text, const std::vector<TextLine>& lines) {
  std::string plain;
  plain.reserve(text.size());
  for (const TextLine& line : lines) {
    plain.append(text.substr(line.start, line.length));
    if (line.endBytes > 0) plain.push_back('\n');
  }
  return plain;
}

// libgit2 counts a hunk's lines from 1; an empty side's start is the line
// after which the other side's lines go.
std::size_t FirstLine(int start, int count) {
  const auto from = static_cast<std::size_t>(std::max(start, 0));
  return count == 0 ? from : from - 1;
}

int OnHunk(const git_diff_delta*, const git_diff_hunk* hunk, void* payload) {
  auto& changes = *static_cast<std::vector<LineChange>*>(payload);
  LineChange change;
  change.leftStart = FirstLine(hunk->old_start, hunk->old_lines);
  change.leftCount = static_cast<std::size_t>(hunk->old_lines);
  change.rightStart = FirstLine(hunk->new_start, hunk->new_lines);
  change.rightCount = static_cast<std::size_t>(hunk->new_lines);
  changes.push_back(change);
  return 0;
}

// The library's global state, set up once for the process.
void InitLibrary() {
  static const int initialised = git_libgit2_init();
  (void)initialised;
}

}  // namespace

std::vector<TextLine> SplitLines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t newline = text.find('\n', start);
    TextLine line;
    line.start = start;
    if (newline == std::string_view::npos) {
      line.length = static_cast<std::uint32_t>(text.size() - start);
      lines.push_back(line);
      break;
    }
    const bool crlf = newline > start && text[newline - 1] == '\r';
    line.length = static_cast<std::uint32_t>(newline - start - (crlf ? 1 : 0));
    line.endBytes = crlf ? 2 : 1;
    lines.push_back(line);
    start = newline + 1;
  }
  return lines;
}

LineDiff DiffLines(std::string_view left, const std::vector<TextLine>& leftLines,
                   std::string_view right, const std::vector<TextLine>& rightLines,
                   bool ignoreBlanks) {
  InitLibrary();
  // A text without a CR is its own plain form: no copy of it is made.
  std::string oldPlain;
  std::string newPlain;
  if (left.find('\r') != std::string_view::npos) oldPlain = WithPlainEnds(left, leftLines);
  if (right.find('\r') != std::string_view::npos) newPlain = WithPlainEnds(right, rightLines);
  const std::string_view oldText = oldPlain.empty() ? left : std::string_view(oldPlain);
  const std::string_view newText = newPlain.empty() ? right : std::string_view(newPlain);
  git_diff_options options = GIT_DIFF_OPTIONS_INIT;
  options.flags = GIT_DIFF_PATIENCE | GIT_DIFF_FORCE_TEXT;
  if (ignoreBlanks) options.flags |= GIT_DIFF_IGNORE_WHITESPACE;
  options.context_lines = 0;
  options.interhunk_lines = 0;
  LineDiff diff;
  const int result = git_diff_buffers(oldText.data(), oldText.size(), nullptr, newText.data(),
                                      newText.size(), nullptr, &options, nullptr, nullptr, OnHunk,
                                      nullptr, &diff.changes);
  if (result != 0) {
    diff.changes.clear();
    diff.failed = true;
  }
  return diff;
}

bool LooksBinary(std::string_view text) {
  const std::string_view head = text.substr(0, 8192);
  if (head.find('\0') != std::string_view::npos) return true;
  std::size_t invalid = 0;
  for (std::size_t at = 0; at < head.size();) {
    const std::size_t length = CharLength(head, at);
    // A sequence cut by the end of the 8 KiB is not counted against the text.
    if (length == 1 && static_cast<unsigned char>(head[at]) >= 0x80 && head.size() - at > 3) {
      ++invalid;
    }
    at += length;
  }
  return invalid * 4 > head.size();
}

}  // namespace sidewise
