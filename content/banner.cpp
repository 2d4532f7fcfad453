/*
 * Draws the title banner from a table of positioned, coloured texts, and prints the closing
 * credits as plain lines before ending the program. The table is drawn in order and later steps
 * overwrite earlier ones, so its order is part of the picture. Both functions take the variant,
 * which decides the highlight colour, the version line's indent and the farewell.
 */
#include "content/banner.h"

#include <string>

#include "content/credits.h"

using namespace cp437::literals;

namespace content {

namespace {

// Raw literals keep the backslashes as drawn, so one source character is one screen cell.
constexpr std::string_view kGrassRow1 =
    R"( \/\/\\\/\/\\\/\///\/\\\/\/\/\/\/\////\/\/\/\\\/\/\/\/\/\/\//)";
constexpr std::string_view kGrassRow2 =
    R"(/\/\\/\/\/\\\/\/\/\/\/\\\/\/\\////\/\/\/\/\/\\/\\\/\/\\\/\\\\)";
static_assert(kGrassRow1.size() == 61 && kGrassRow2.size() == 61);

// A step keeps only a view of its text, so the characters must outlive the drawing.
struct Step {
  int row, col, color;  // color -1: the highlight colour
  std::string_view text;
};

constexpr auto kSignTop = "╔══════════════════╗"_cp;
// As wide as the whole sign: its outer blanks, in columns 1 and 20 of row 2, are overwritten by
// the two kDouble steps that follow in another colour.
constexpr auto kSignName = "  OSSIN GRILLIKOJU  "_cp;
constexpr auto kSignBottom = "╚═╤══════════════╤═╝"_cp;
constexpr auto kSignLegs = "  │              │"_cp;
constexpr auto kDouble = "║"_cp;
constexpr auto kPost = "│"_cp;
// The 18 blanks leave a gap from column 25 + 8 = 33 to column 50, which the 18-character name
// drawn later at column 33 fills exactly.
constexpr auto kRoofShade = "▓▓▓▓▓▓▓▓                  ▓▓▓▓▓▓▓▓"_cp;
// Six cells from column 53 end in column 58, level with the roof's right edge (25 + 34 - 1).
constexpr auto kSideShade = "▓▓▓▓▓▓"_cp;
constexpr auto kFace = "☺"_cp;
constexpr auto kLeftArrow = "◄"_cp;
constexpr auto kRightArrow = "►"_cp;
// Sizes are taken after conversion to code page 437, where a box character is one byte, so they
// count screen columns.
static_assert(kSignTop.view().size() == 20 && kSignBottom.view().size() == 20);
static_assert(kSignLegs.view().size() == 18 && kRoofShade.view().size() == 34);

// The drawing order of the banner; the version line goes between the arrowheads.
// clang-format off
constexpr Step kBeforeVersion[] = {
    {1, 1, 6, kSignTop},     {2, 1, -1, kSignName},   {3, 1, 6, kSignBottom},
    {4, 1, 6, kSignLegs},    {5, 1, 2, kGrassRow1},   {6, 1, 2, kGrassRow2},
    {2, 1, 6, kDouble},      {2, 20, 6, kDouble},     {2, 40, 3, kFace},
    {3, 40, 4, kPost},       {4, 39, 9, "/"},         {4, 41, 9, "\\"},
    {3, 39, 9, "/"},         {3, 41, 9, "\\"},        {1, 25, 4, kRoofShade},
    {2, 25, 4, kSideShade},  {3, 25, 4, kSideShade},  {4, 25, 4, kSideShade},
    {2, 53, 4, kSideShade},  {3, 53, 4, kSideShade},  {4, 53, 4, kSideShade},
    {1, 33, 6, "-OSSIN-GRILLIKOJU-"}, {8, 1, -1, kLeftArrow},
};
// clang-format on

}  // namespace

int highlightColor(BannerVariant variant) { return variant == BannerVariant::Game ? 12 : 30; }

void TitleBanner(console::Console& con, BannerVariant variant) {
  const int highlight = highlightColor(variant);
  con.clearScreen();
  con.setScreenMode(console::ScreenMode::Text);
  auto draw = [&](const Step& s) {
    con.locate(s.row, s.col);
    con.setColor(s.color < 0 ? highlight : s.color);
    con.printText(s.text);
  };
  for (const Step& s : kBeforeVersion) draw(s);
  // In the game 35 characters come before the credit, so from column 2 a 21-character credit ends
  // in column 57, just short of the arrowhead.
  const std::string version =
      std::string(variant == BannerVariant::Game ? "  " : "") +
      "OSSIN GRILLIKOJU VERSIO 1.5 By : " + std::string(credits::bannerCredit);
  draw({8, 2, 9, version});
  // Must stay the last step: its line end and colour are the cursor position and highlight that
  // callers start from.
  draw({8, 58, -1, kRightArrow});
}

void ClosingCredits(console::Console& con, BannerVariant variant) {
  const std::string_view farewell = variant == BannerVariant::Game
                                        ? credits::gameFarewellSignature
                                        : credits::launcherFarewellSignature;
  // Texts with letters outside ASCII go through _cp; the credit constants are appended
  // unconverted, so they must stay plain ASCII.
  const std::string lines[] = {
      "Tehnyt     : " + std::string(credits::madeByCredit),
      "Julkaissut : " + std::string(credits::publishedByCredit),
      "",
      "Kopiontioikeudet : " + std::string(credits::rightsCredit),
      "",
      std::string("Lähetä bugi-ilmoitukset sähköpostilla osoitteeseen "_cp) +
          std::string(credits::feedbackAddress),
      std::string("myös palaute ja muu posti on tervetullutta. Jos haluat varmistaa että"_cp),
      "saat jatkossakin " + std::string(credits::publisherGenitive) +
          std::string(" pelejä käy kotisivuillamme internetissä"_cp),
      "osoitteessa :  " + std::string(credits::homePageAddress),
      std::string("HUOM! Eteen ei tule www:tä."_cp),
      "",
      std::string("Hyviä jatkoja toivoo "_cp) + std::string(farewell),
  };
  con.clearScreen();
  for (const auto& line : lines) con.printText(line);
  // The function is declared noreturn, so this call must not come back.
  con.endProgram();
}

}  // namespace content
