#include "tools/play/maker/scenery.h"

#include <string_view>

#include "language/catalogue.h"

namespace maker {

namespace {

constexpr int kRoof = 4;     // red
constexpr int kWood = 6;     // brown
constexpr int kShutter = 8;  // dark grey

}  // namespace

std::string words(std::string_view text) { return language::utf8(text); }

void drawOpenSign(Canvas& canvas, int standRow, int standCol, int color) {
  // TRANSLATORS: the sign beside the stand in the animations: 4 characters.
  canvas.text(standRow + 4, standCol - 7, color, words(MSG("AUKI")));
  canvas.text(standRow + 3, standCol - 6, 6, "┌┘");
}

void drawStand(Canvas& canvas, int row, int col, const StandLook& look) {
  const int right = col + kStandWidth - 1;
  canvas.repeat(row, col, kRoof, "▄", kStandWidth);
  canvas.text(row + 1, col, kRoof, "█");
  canvas.text(row + 1, col + 1, look.signColor, "  OSSIN GRILLIKOJU  ");
  canvas.text(row + 1, right, kRoof, "█");
  canvas.repeat(row + 2, col, kRoof, "▀", kStandWidth);

  // The window: the seller at the left, the grill with its sausages at the
  // right, behind a shutter that rolls up from the bottom.
  for (int r = row + 3; r <= row + 5; ++r) {
    canvas.text(r, col + 1, kWood, "║");
    canvas.text(r, right - 1, kWood, "║");
  }
  canvas.text(row + 4, col + 5, 14, "☺");
  canvas.text(row + 5, col + 4, 9, "▄█▄");
  canvas.text(row + 4, col + 11, 12, "▬ ▬ ▬ ▬");
  canvas.text(row + 5, col + 10, 8, "╧╧╧╧╧╧╧╧╧");
  if (look.steamPhase >= 0) {
    const std::string_view steam[] = {"≈  ~  ≈", " ~  ≈  ", "  ≈  ~ "};
    canvas.text(row + 3, col + 11, 7, steam[look.steamPhase % 3]);
  }
  for (int r = 0; r < look.shutterRows; ++r) canvas.repeat(row + 3 + r, col + 2, kShutter, "▒", 18);

  canvas.repeat(row + 6, col, kWood, "█", kStandWidth);
  for (int r = row + 7; r <= row + 8; ++r) {
    canvas.text(r, col + 1, kWood, "█");
    canvas.text(r, right - 1, kWood, "█");
  }
  // TRANSLATORS: what the stand's front offers (NAKKI, hot dog), in the
  // animations: at most 17 characters.
  canvas.text(row + 7, col + 3, 15, words(MSG("NAKKI  ÖKÄ-COLA")));
  canvas.repeat(row + 9, col + 1, kWood, "▀", kStandWidth - 2);
}

void drawGrass(Canvas& canvas, int row, int shift) {
  constexpr std::string_view kPattern = R"(\/\/\\/\/\/\\\/\/\//\/)";
  for (int col = 1; col <= 80; ++col) {
    const char c = kPattern[static_cast<std::size_t>(col + shift) % kPattern.size()];
    canvas.text(row, col, 2, std::string_view(&c, 1));
  }
}

}  // namespace maker
