// The editor's piece table against a plain string holding the same text:
// files of every kind read back byte for byte and line for line, and random
// insertions and erasures that keep both the same.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/text_buffer.h"

namespace sidewise {
namespace {

ByteBlock BlockOf(const std::string& bytes) {
  ByteBlock block{std::make_unique_for_overwrite<char[]>(bytes.size()), bytes.size()};
  if (!bytes.empty()) std::memcpy(block.data.get(), bytes.data(), bytes.size());
  return block;
}

struct PlainLine {
  std::string bytes;
  bool crlf = false;
};

// The lines of the text the simple way: split at each LF, a CR before it
// belonging to the line end.
std::vector<PlainLine> PlainLines(const std::string& text) {
  std::vector<PlainLine> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      lines.push_back({text.substr(start), false});
      return lines;
    }
    const bool crlf = lf > start && text[lf - 1] == '\r';
    lines.push_back({text.substr(start, lf - start - (crlf ? 1 : 0)), crlf});
    start = lf + 1;
  }
}

void ExpectSameText(const TextBuffer& buffer, const std::string& text) {
  EXPECT_EQ(buffer.Bytes(), text);
  EXPECT_EQ(buffer.Size(), text.size());
  const std::vector<PlainLine> lines = PlainLines(text);
  ASSERT_EQ(buffer.LineCount(), lines.size());
  std::size_t offset = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(buffer.Line(i), lines[i].bytes) << "line " << i;
    ASSERT_EQ(buffer.EndsWithCrlf(i), lines[i].crlf) << "line " << i;
    ASSERT_EQ(buffer.OffsetOf({i, 0}), offset);
    if (i % 61 == 0 || i + 1 == lines.size()) {
      ASSERT_EQ(buffer.PosOf(offset), (TextPos{i, 0}));
    }
    offset += lines[i].bytes.size() + (lines[i].crlf ? 2 : 1);
  }
  EXPECT_EQ(buffer.End(), (TextPos{lines.size() - 1, lines.back().bytes.size()}));
}

// Lines of varied length, CR LF and LF ends, invalid bytes and NULs: long
// enough to span many pieces of the file's block.
std::string MixedText(std::size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  const std::vector<std::string> parts = {"word ", "\t", "\xC3\xA9", "\xFF", std::string(1, '\0'),
                                          "\r",    "\n", "\r\n",     "x"};
  std::string text;
  while (text.size() < bytes) text += parts[random() % parts.size()];
  return text;
}

TEST(TextBuffer, ReadsBackEveryKindOfFileByteForByteAndLineForLine) {
  std::string crAtPieceEnd(kMaxPieceBytes - 1, 'a');
  crAtPieceEnd += "\r\nnext";  // a CR LF split between two pieces of the file
  const std::vector<std::string> files = {
      "",
      "one line without end",
      "unix\nlines\n",
      "dos\r\nlines\r\n",
      "mixed\r\nends\nand a lone\rCR\n\nlast",
      std::string("\0nul\0\n\0", 7),
      "\xFF\xFE invalid \xC3 utf-8\n\xE2\x82",
      std::string(3 * kMaxPieceBytes + 5, '\n'),
      std::string(2 * kMaxPieceBytes + 17, 'y'),  // one line over three pieces, shown in place
      crAtPieceEnd,
      MixedText(200'000, 1),
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file.substr(0, 40));
    ExpectSameText(TextBuffer(BlockOf(file)), file);
  }
}

TEST(TextBuffer, RandomEditsKeepTheSameTextAsAPlainString) {
  for (const unsigned seed : {1U, 2U, 3U}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::string text = MixedText(60'000, seed);
    TextBuffer buffer(BlockOf(text));
    for (int step = 0; step < 300; ++step) {
      const std::size_t a = random() % (text.size() + 1);
      const std::size_t b = std::min(text.size(), a + random() % 3000);
      const TextPos from = buffer.PosOf(a);
      const TextPos to = buffer.PosOf(b);
      switch (random() % 3) {
        case 0: {
          const std::string typed = MixedText(random() % 40, static_cast<unsigned>(step));
          const TextPos end = buffer.Insert(from, buffer.Store(typed));
          EXPECT_EQ(buffer.OffsetOf(end), a + typed.size());
          text.insert(a, typed);
          break;
        }
        case 1: {
          const TextPiece removed = buffer.Erase(from, to);
          EXPECT_EQ(removed.length, b - a);
          text.erase(a, b - a);
          break;
        }
        default: {
          // A block copied elsewhere: the same pieces twice.
          const std::size_t at = random() % (text.size() + 1);
          const std::string copied = text.substr(a, b - a);
          buffer.Insert(buffer.PosOf(at), buffer.Extract(from, to));
          text.insert(at, copied);
          break;
        }
      }
      ASSERT_EQ(buffer.Size(), text.size());
      const std::size_t probe = random() % (text.size() + 1);
      ASSERT_EQ(buffer.OffsetOf(buffer.PosOf(probe)), probe);
    }
    ExpectSameText(buffer, text);
  }
}

}  // namespace
}  // namespace sidewise
