#include "platform/utf8.h"

#include <utf8proc.h>

#include <vector>

namespace sidewise {

namespace {

constexpr int kNotShown = -1;

// One code point of a UTF-8 text: the character and its length in bytes, or a
// single byte that is not valid UTF-8 (overlong forms, surrogates and values
// above U+10FFFF included).
struct CodePoint {
  char32_t ch = U'?';
  std::size_t length = 1;
  bool valid = false;
};

CodePoint DecodeAt(std::string_view text, std::size_t i) {
  utf8proc_int32_t ch = 0;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i);
  const utf8proc_ssize_t length =
      utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - i), &ch);
  if (length <= 0) return CodePoint{};
  return CodePoint{static_cast<char32_t>(ch), static_cast<std::size_t>(length), true};
}

// Whether the code point stands in a cluster of its own shown as "?".
bool Alone(const CodePoint& point) { return !point.valid || ColumnsOf(point.ch) == kNotShown; }

// The end of the grapheme cluster that starts at byte `begin`. A control, a
// character not shown and a byte that is not valid UTF-8 are clusters of their
// own, so that each shows as one "?".
std::size_t ClusterEnd(std::string_view text, std::size_t begin) {
  const CodePoint first = DecodeAt(text, begin);
  std::size_t end = begin + first.length;
  if (Alone(first)) return end;
  utf8proc_int32_t state = 0;
  auto previous = static_cast<utf8proc_int32_t>(first.ch);
  while (end < text.size()) {
    const CodePoint next = DecodeAt(text, end);
    if (Alone(next)) break;
    const auto ch = static_cast<utf8proc_int32_t>(next.ch);
    if (utf8proc_grapheme_break_stateful(previous, ch, &state)) break;
    previous = ch;
    end += next.length;
  }
  return end;
}

// Appends the cells of the cluster text[begin, end) to `cells`; returns how
// many it takes. A mark joins the cell before it (before a wide character's
// tail, so that it goes out with the character); a mark with no cell to join
// is a "?" of its own, and a cell given more marks than it holds becomes "?".
std::size_t AppendCluster(std::u32string& cells, std::string_view text, std::size_t begin,
                          std::size_t end) {
  constexpr std::size_t kNone = std::u32string::npos;
  std::size_t width = 0;
  std::size_t base = kNone;  // the cell that marks join, while it takes them
  bool wide = false;
  std::size_t marks = 0;
  bool cellSeen = false;
  for (std::size_t i = begin; i < end;) {
    const CodePoint point = DecodeAt(text, i);
    i += point.length;
    const int columns = point.valid ? ColumnsOf(point.ch) : kNotShown;
    if (columns == 0 && cellSeen) {
      if (base == kNone) continue;  // its cell shows "?" already
      if (marks == kMarksPerCell) {
        cells.erase(base + 1, marks);
        cells[base] = U'?';
        if (wide) cells[base + 1] = U'?';
        base = kNone;
        continue;
      }
      cells.insert(base + 1 + marks, 1, point.ch);
      ++marks;
      continue;
    }
    cellSeen = true;
    base = cells.size();
    marks = 0;
    wide = columns == 2;
    if (wide) {
      cells += point.ch;
      cells += kWideTail;
      width += 2;
      continue;
    }
    cells += columns == 1 ? point.ch : U'?';
    width += 1;
    if (columns != 1) base = kNone;
  }
  return width;
}

// The clusters of a text with their cells: clusters[k] starts at cells[starts[k]].
struct ClusterCells {
  std::u32string cells;
  std::vector<std::size_t> starts;  // one more: the end
  std::vector<std::size_t> widths;
};

ClusterCells ClustersOf(std::string_view text) {
  ClusterCells out;
  out.cells.reserve(text.size());
  for (std::size_t begin = 0; begin < text.size();) {
    const std::size_t end = ClusterEnd(text, begin);
    out.starts.push_back(out.cells.size());
    out.widths.push_back(AppendCluster(out.cells, text, begin, end));
    begin = end;
  }
  out.starts.push_back(out.cells.size());
  return out;
}

// The cells of clusters [first, last) as UTF-8, without the tails of wide characters.
std::string ShownText(const ClusterCells& clusters, std::size_t first, std::size_t last) {
  std::u32string shown;
  for (std::size_t i = clusters.starts[first]; i < clusters.starts[last]; ++i) {
    if (clusters.cells[i] != kWideTail) shown += clusters.cells[i];
  }
  return EncodeUtf8(shown);
}

}  // namespace

int ColumnsOf(char32_t ch) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return kNotShown;
  if (ch < 0x7F) return 1;
  if (ch > 0x10FFFF) return kNotShown;
  const auto code = static_cast<utf8proc_int32_t>(ch);
  switch (utf8proc_category(code)) {
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP: return kNotShown;
    case UTF8PROC_CATEGORY_CF: {
      // Of the format characters only the joiners and the tags of a flag join
      // a cell; the others (direction overrides among them) would change how
      // the terminal lays out what follows.
      const bool joiner = ch == 0x200C || ch == 0x200D || (ch >= 0xE0020 && ch <= 0xE007F);
      return joiner ? 0 : kNotShown;
    }
    default: break;
  }
  const int width = utf8proc_charwidth(code);
  return width >= 0 && width <= 2 ? width : kNotShown;
}

bool ShowsAsOneColumn(char32_t ch) { return ColumnsOf(ch) == 1; }

bool ShowsAsTwoColumns(char32_t ch) { return ColumnsOf(ch) == 2; }

bool JoinsCell(char32_t ch) { return ch != kWideTail && ColumnsOf(ch) == 0; }

std::u32string CellChars(std::string_view utf8) { return ClustersOf(utf8).cells; }

std::size_t CellWidth(std::string_view utf8) {
  std::size_t width = 0;
  for (const std::size_t each : ClustersOf(utf8).widths) width += each;
  return width;
}

std::size_t CellCount(std::u32string_view cells) {
  std::size_t count = 0;
  for (const char32_t ch : cells) {
    if (!JoinsCell(ch)) ++count;
  }
  return count;
}

void ResizeCells(std::u32string& cells, std::size_t count) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (JoinsCell(cells[i])) continue;
    if (seen == count) {
      cells.resize(i);
      return;
    }
    ++seen;
  }
  cells.append(count - seen, U' ');
}

std::pair<std::string, std::size_t> FitCells(std::string_view utf8, std::size_t cells) {
  const ClusterCells clusters = ClustersOf(utf8);
  std::size_t used = 0;
  std::size_t kept = 0;
  while (kept < clusters.widths.size() && used + clusters.widths[kept] <= cells) {
    used += clusters.widths[kept++];
  }
  return {ShownText(clusters, 0, kept), used};
}

std::pair<std::string, std::size_t> FitCellsFromEnd(std::string_view utf8, std::size_t cells) {
  const ClusterCells clusters = ClustersOf(utf8);
  std::size_t used = 0;
  std::size_t start = clusters.widths.size();
  while (start > 0 && used + clusters.widths[start - 1] <= cells) used += clusters.widths[--start];
  return {ShownText(clusters, start, clusters.widths.size()), used};
}

std::pair<std::string, std::size_t> MiddleCut(std::string_view utf8, std::size_t cells) {
  const ClusterCells clusters = ClustersOf(utf8);
  std::size_t width = 0;
  for (const std::size_t each : clusters.widths) width += each;
  if (width <= cells) return {ShownText(clusters, 0, clusters.widths.size()), width};
  if (cells == 0) return {"", 0};
  const std::size_t room = cells - 1;  // beside the "~"
  std::size_t endRoom = room > 0 ? (room - 1) / 2 : 0;
  const std::size_t dot = utf8.rfind('.');
  if (dot != std::string_view::npos && dot > 0) {
    const std::size_t extension = CellWidth(utf8.substr(dot));
    if (extension > endRoom && 3 * extension <= 2 * room) endRoom = extension;
  }
  // The first part takes what the last cannot use, and the last what a wide
  // character at the first part's end leaves over.
  std::size_t startUsed = 0;
  std::size_t first = 0;
  while (first < clusters.widths.size() && startUsed + clusters.widths[first] <= room - endRoom) {
    startUsed += clusters.widths[first++];
  }
  std::size_t endUsed = 0;
  std::size_t last = clusters.widths.size();
  while (last > first && endUsed + clusters.widths[last - 1] <= room - startUsed) {
    endUsed += clusters.widths[--last];
  }
  return {ShownText(clusters, 0, first) + "~" + ShownText(clusters, last, clusters.widths.size()),
          startUsed + 1 + endUsed};
}

std::size_t NextCluster(std::string_view utf8, std::size_t at) {
  if (at >= utf8.size()) return utf8.size();
  return ClusterEnd(utf8, at);
}

std::size_t CharLength(std::string_view utf8, std::size_t at) {
  return DecodeAt(utf8, at).length;
}

std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const CodePoint point = DecodeAt(utf8, i);
    out += point.valid ? point.ch : U'?';
    i += point.length;
  }
  return out;
}

std::u32string DisplayChars(std::string_view utf8) {
  std::u32string out = DecodeUtf8(utf8);
  for (char32_t& ch : out) {
    // Wide characters are replaced too, so the length of the result equals its columns.
    if (!ShowsAsOneColumn(ch)) ch = U'?';
  }
  return out;
}

// Does not check its input: a kWideTail would become F4 90 80 80, which DecodeOne rejects, so
// cells from CellChars need their tails removed first.
std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char32_t ch : text) {
    const auto c = static_cast<std::uint32_t>(ch);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace sidewise
