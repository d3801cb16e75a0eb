/*
 * Draws a box with the current name over the view, runs a text field in it and returns what was
 * typed once the covered cells are back. The drawing is one lambda, run at the start and again
 * from the layer's callback, so that a resize during the edit can rebuild the box while the typed
 * text stays in its own variable.
 */
#include "ui/rename_box.h"

#include "screen/classic_area.h"

namespace sidewise {

namespace {

constexpr int kBoxColumn = 25;
constexpr int kBoxRow = 8;
constexpr int kBoxWidth = 30;
constexpr int kBoxHeight = 8;
constexpr int kTitleColumn = 26;
constexpr int kTitleRow = 9;
constexpr int kTitleWidth = 28;
constexpr int kLabelColumn = 27;
constexpr int kCurrentRow = 11;
constexpr int kNewRow = 13;
// The label "CURRENT NAME: " takes 14 cells from column 27, so the current name starts at 27 + 14
// = 41, straight above the field.
constexpr int kFieldColumn = 41;
constexpr int kFieldWidth = 12;
// The longest name the host's file systems take (NAME_MAX), in bytes.
constexpr std::size_t kLongestName = 255;

}  // namespace

std::optional<std::string> AskNewName(const Canvas& canvas, EventSource& events,
                                      std::string_view currentName) {
  ClassicArea area(canvas, Edge::kTop);
  Screen& screen = canvas.screen;
  const ColourScheme& colours = canvas.colours;
  CellBuffer saved;
  const auto draw = [&] {
    // Each run saves the covered cells afresh, so after a resize the closing restore puts back the
    // new layout, not the old one.
    screen.SaveAndClear(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, colours.barAttr);
    screen.DrawBox('S', 'S', kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight, colours.normalAttr);
    screen.WriteCentred("RENAME FILE", kTitleColumn, kTitleRow, kTitleWidth, colours.barAttr,
                        colours.normalAttr);
    const std::uint8_t textAttr = screen.CurrentAttr();
    screen.SetCurrentAttr(colours.normalAttr);
    screen.MoveCursor(kLabelColumn, kCurrentRow);
    screen.WriteText("CURRENT NAME: " + NameText(currentName));
    screen.MoveCursor(kLabelColumn, kNewRow);
    screen.WriteText("NEW NAME:");
    screen.SetCurrentAttr(textAttr);
    screen.PaintAttr(kFieldColumn, kNewRow, kFieldWidth, colours.normalAttr);
  };
  draw();
  // Declared after the area, the buffer and the lambda that its callback uses by reference, so it
  // is destroyed before them.
  const BoxLayer layer(canvas.layers, [&] {
    area.Follow();
    draw();
  });

  std::string name;
  // The field scrolls within its cells up to the longest name; a resize lays
  // the box out anew with the field's text as typed so far.
  const FieldOptions options{{Chord::Named(KeyName::kEsc), Chord::Ctrl('C')},
                             ' ',
                             kLongestName,
                             [&canvas] { canvas.LayOutAnew(); }};
  EditField(screen, events, name, kFieldColumn, kNewRow, colours.normalAttr, kFieldWidth, 1,
            options);
  const bool abandoned = screen.lastStatus != 0;
  screen.RestoreCells(saved, kBoxColumn, kBoxRow, kBoxWidth, kBoxHeight);
  // A field left empty but not abandoned gives an empty string, which callers must tell apart from
  // nullopt.
  if (abandoned) return std::nullopt;
  return name;
}

}  // namespace sidewise
