/*
 * Holds the help text as compile-time tables that DrawPage in help_screens.cpp walks. Each page is
 * a span over its own array of lines, plus a prompt. DrawPage moves the cursor to the row of each
 * line, writes the text there, and centres the prompt last. The order of kHelpPages is the page
 * order: page 1 is index 0.
 */
#pragma once
// The fixed text of the three help pages: each line with its screen row, and
// the prompt of row 24.

#include <array>
#include <span>
#include <string_view>

namespace sidewise {

// One help line, written from column 3 of its row.
struct HelpLine {
  // Counts from 1 and stays fixed on taller screens, while the prompt moves down with the bottom
  // border. Rows 5 to 22 lie between the title on row 3 and the prompt on row 24 of the smallest
  // screen.
  int row;
  // DrawPage neither wraps nor shortens it. On 80 columns, with the border in column 80, columns 3
  // to 79 leave room for 77 characters.
  std::string_view text;
};

struct HelpPage {
  // Only refers to the lines, so their array must outlive the page; the constants below last for
  // the whole run.
  std::span<const HelpLine> lines;
  std::string_view prompt;
};

// The array length is deduced from the list, so a new line needs no count changed. Rows left out
// stay blank, as 6 and 8 do here.
inline constexpr std::array kHelpPage1Lines{
    HelpLine{5, "DEL, P         -  Display Print Menu"},
    HelpLine{7, "F5, INS        -  Toggle File Selection Bar ON/OFF"},
    HelpLine{9, "LEFT ARROW,"},
    HelpLine{10, "RIGHT ARROW    -  Move File Selection Bar To Opposite Column"},
    HelpLine{12, "DOWN ARROW     -  Move Selection Bar Down Or Display Next File(s)"},
    HelpLine{13, "                  At Bottom Of Display Window"},
    HelpLine{15, "UP ARROW       -  Move Selection Bar Up Or Display Next File(s)"},
    HelpLine{16, "                  At Top Of Display Window"},
    HelpLine{18, "PAGE DOWN      -  Display Next Window Of Information"},
    HelpLine{20, "PAGE UP        -  Display Previous Window Of Information"},
    HelpLine{22, "ENTER KEY      -  Pop Up Options Menu For Currently Selected File"},
};

// The key field takes 15 characters, then a dash and two spaces; continuation lines therefore
// start with 18 spaces to fall under the description.
inline constexpr std::array kHelpPage2Lines{
    HelpLine{5, "ESC            -  Leave Current Screen or Menu"},
    HelpLine{7, "S              -  Toggle Safety Option On/Off.  WARNING : When"},
    HelpLine{8, "                  Safety is OFF Pressing a Hot Key Causes"},
    HelpLine{9, "                  Immediate Action"},
    HelpLine{11, "P              -  Display Print Menu"},
    HelpLine{13, "M              -  Copy File From One Directory To The Other,"},
    HelpLine{14, "                  Deleting The Source File"},
    HelpLine{16, "R              -  Rename a File"},
    HelpLine{18, "C              -  Copy a File From One Directory To The Other"},
    HelpLine{20, "D              -  Delete a File"},
};

// Rows 5 to 22 are all taken here, so this page has no blank row left for another line.
inline constexpr std::array kHelpPage3Lines{
    HelpLine{5, "E              -  Edit Currently Selected File"},
    HelpLine{6, "                  Editor Uses Standard Wordstar Commands"},
    HelpLine{7, "^U, ^K^U       -  Editor: Undo, Redo The Last Change"},
    HelpLine{8, "Q              -  Print The Links Of Both Lists (A Diagnostic)"},
    HelpLine{9, "F1             -  Display These Help Screens"},
    HelpLine{10, "ESC            -  Stop A Printer Command, A Copy Or A Comparison"},
    HelpLine{11, "HOME, END      -  Display First, Last Window Of Information"},
    HelpLine{12, "=, A           -  Compare The Contents Of The Pair Under The Bar,"},
    HelpLine{13, "                  Of Every Pair Of Equal Size"},
    HelpLine{14, "N, B           -  Move To The Next, Previous Row That Differs"},
    HelpLine{15, "V              -  Show Only The Rows That Differ, Or All Rows"},
    HelpLine{16, "^PGDN, O       -  Enter The Directory Under The Bar On Both Sides"},
    HelpLine{17, "^PGUP,"},
    HelpLine{18, "BACKSPACE      -  Go Back To The Parent Directories"},
    HelpLine{19, "^R             -  Read Both Directories Again From Disk"},
    HelpLine{20, "T              -  Show The Whole Trees, Or Only The Two Directories"},
    HelpLine{21, "SPACE, +, -    -  Mark This Entry, Every Newer Entry Of This Side; None"},
    HelpLine{22, "                  C, M, D Then Act On Every Marked Entry Of The Side"},
};

// The pages in order, page 1 first.
inline constexpr std::array<HelpPage, 3> kHelpPages{
    HelpPage{kHelpPage1Lines, "PRESS PAGE DOWN KEY FOR NEXT PAGE; ESC KEY TO QUIT"},
    HelpPage{kHelpPage2Lines, "PRESS PAGE UP KEY / PAGE DOWN KEY; ESC KEY TO QUIT"},
    HelpPage{kHelpPage3Lines, "PRESS PAGE UP KEY FOR PREVIOUS PAGE; ESC TO QUIT"},
};

}  // namespace sidewise
