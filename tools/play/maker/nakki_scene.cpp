#include <algorithm>
#include <array>

#include "language/message.h"
#include "tools/play/maker/anm_writer.h"
#include "tools/play/maker/scenery.h"
#include "tools/play/maker/scenes.h"

namespace maker {

namespace {

constexpr int kStandRow = 9;
constexpr int kStandCol = 29;
constexpr int kGroundRow = 19;
constexpr int kSunCol = 64;
constexpr int kFrameMillis = 100;

struct Star {
  int row, col;
};
constexpr std::array<Star, 12> kStars = {{{2, 6},
                                          {5, 14},
                                          {1, 23},
                                          {4, 31},
                                          {2, 44},
                                          {6, 52},
                                          {3, 58},
                                          {1, 71},
                                          {5, 76},
                                          {7, 9},
                                          {3, 37},
                                          {6, 68}}};

const Sprite kSun = {{R"(\│/)", "─☼─", R"(/│\)"}, {"eee", "eee", "eee"}};

struct Dawn {
  int frame = 0;
  int sunRow = 0;      // 0: below the horizon
  int starsLeft = 12;  // stars go out one by one as the sun comes up
  StandLook stand{3, 8, -1};
  bool openSign = false;
  bool greeting = false;
};

void draw(Canvas& c, const Dawn& d) {
  c.clear();
  for (int i = 0; i < d.starsLeft; ++i) {
    const Star& s = kStars[static_cast<std::size_t>(i)];
    const bool bright = (d.frame + i) % 4 == 0;
    c.text(s.row, s.col, bright ? 15 : 7, bright ? "*" : "·");
  }
  if (d.sunRow > 0) c.sprite(d.sunRow, kSunCol, kSun);
  drawStand(c, kStandRow, kStandCol, d.stand);
  if (d.openSign) drawOpenSign(c, kStandRow, kStandCol, d.frame % 2 ? 10 : 2);
  drawGrass(c, kGroundRow, 0);
  drawGrass(c, kGroundRow + 1, 7);
  if (d.greeting) {
    // TRANSLATORS: the launcher's animation ends on these two lines, from
    // columns 21 and 30 ("luukku", the hatch through which the stand serves).
    c.text(22, 21, 15, words(MSG("Hyvää huomenta! Ossin Grillikoju avaa luukkunsa.")));
    c.text(23, 30, 14, words(MSG("Nakit ovat jo tulilla.")));
  }
}

}  // namespace

std::string nakkiAnimation() {
  AnmWriter out("nakki.anm: aamu koittaa ja Ossin Grillikoju aukeaa");
  Canvas canvas;
  Dawn d;
  auto frame = [&](int millis = kFrameMillis) {
    draw(canvas, d);
    out.frame(canvas, millis);
    ++d.frame;
  };
  // Night: the stars twinkle over the closed stand.
  for (int i = 0; i < 8; ++i) frame();
  // The sun comes up over the field and the stars go out.
  for (int row = 17; row >= 4; --row) {
    d.sunRow = row;
    d.starsLeft = std::max(0, d.starsLeft - 1);
    frame();
  }
  // The shutter rolls up, bottom row first.
  for (int rows = 2; rows >= 0; --rows) {
    d.stand.shutterRows = rows;
    frame();
    frame();
  }
  // The sign lights up, the grill starts to steam and the stand is open.
  const int signColors[] = {12, 8, 14, 12, 14};
  for (int i = 0; i < 5; ++i) {
    d.stand.signColor = signColors[i];
    d.stand.steamPhase = i;
    d.openSign = i >= 2;
    frame();
  }
  for (int i = 5; i < 9; ++i) {
    d.stand.steamPhase = i;
    frame();
  }
  d.greeting = true;
  frame(1200);
  return out.text();
}

}  // namespace maker
