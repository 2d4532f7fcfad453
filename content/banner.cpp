#include "content/banner.h"

#include <string>

#include "content/credits.h"
#include "language/catalogue.h"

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
  // TRANSLATORS: the banner's version line, before the credit: it must end
  // before the arrowhead in column 58, 56 characters from column 2 with the
  // credit (19 characters) and two leading blanks.
  constexpr std::string_view kVersion = MSG("OSSIN GRILLIKOJU VERSIO 1.5 By : ");
  const std::string version = std::string(variant == BannerVariant::Game ? "  " : "") +
                              std::string(language::tr(kVersion)) +
                              std::string(credits::bannerCredit);
  draw({8, 2, 9, version});
  draw({8, 58, -1, kRightArrow});
}

void ClosingCredits(console::Console& con, BannerVariant variant) {
  const std::string_view farewell = variant == BannerVariant::Game
                                        ? credits::gameFarewellSignature
                                        : credits::launcherFarewellSignature;
  using language::tr;
  const auto label = [](std::string_view text, std::string_view setting) {
    return std::string(tr(text)) + std::string(setting);
  };
  const std::string lines[] = {
      // TRANSLATORS: the closing credits, one line a row, each at most 80
      // characters with its setting. The labels of the first two rows end in
      // colons that stand one over the other.
      label(MSG("Tehnyt     : "), tr(credits::madeByCredit)),
      label(MSG("Julkaissut : "), credits::publishedByCredit),
      "",
      label(MSG("Kopiontioikeudet : "), credits::rightsCredit),
      "",
      label(MSG("Lähetä bugi-ilmoitukset sähköpostilla osoitteeseen "), credits::feedbackAddress),
      std::string(tr(MSG("myös palaute ja muu posti on tervetullutta. Jos haluat varmistaa että"))),
      // xgettext:c-format
      language::format(tr(MSG("saat jatkossakin %s pelejä käy kotisivuillamme internetissä")),
                       {tr(credits::publisherGenitive)}),
      label(MSG("osoitteessa :  "), credits::homePageAddress),
      std::string(tr(MSG("HUOM! Eteen ei tule www:tä."))),
      "",
      label(MSG("Hyviä jatkoja toivoo "), farewell),
  };
  con.clearScreen();
  for (const auto& line : lines) con.printText(line);
  con.endProgram();
}

}  // namespace content
