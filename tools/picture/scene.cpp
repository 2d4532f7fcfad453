/*
 * Paints the burning stand as palette indices, from the sky at the back to the police car in
 * front. The index ranges below tie the parts together: makePalette fills them with colour ramps,
 * and the drawing functions pick a shade within a range, often dithered with bayer. Later steps
 * cover earlier ones and some read them back, as the car's blue glow does to find the backdrop.
 * One Dice runs through sky, skyline, smoke and fire, so adding, dropping or moving a roll changes
 * whatever is drawn after it.
 */
#include "tools/picture/scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/picture/font.h"

namespace picture {

namespace {

// Where each group of colours lives in the palette.
constexpr int kSky = 1;  // 40 shades, zenith to horizon
constexpr int kSkyShades = 40;
// From here to the sign colours the groups sit end to end: 48 + 64 = 112, 112 + 16 = 128, 128 + 32
// = 160, 160 + 16 = 176, 176 + 8 = 184. Lengthening one runs into the next.
constexpr int kFire = 48;     // 64 heats, cold to white hot
constexpr int kSmoke = 112;   // 16 densities
constexpr int kGround = 128;  // 32 levels of firelight on the asphalt
constexpr int kWall = 160;    // 16 levels of firelight on the brick
constexpr int kRoof = 176;    // 8
constexpr int kSignYellow = 184;
constexpr int kSignRed = 185;
constexpr int kSignDark = 186;
constexpr int kWindowGlow = 187;
constexpr int kFrame = 188;
constexpr int kCarWhite = 190;
constexpr int kCarShade = 191;
constexpr int kCarBlue = 192;
constexpr int kGlass = 193;
constexpr int kTyre = 194;
constexpr int kHubcap = 195;
constexpr int kLightBlue = 196;
constexpr int kHeadlight = 198;
constexpr int kGlassShine = 199;
constexpr int kBlueGlow = 200;  // 16, faint to full
constexpr int kStar = 240;
constexpr int kBrightStar = 241;
constexpr int kMoon = 242;
constexpr int kSkyline = 244;
constexpr int kFarWindow = 245;
constexpr int kPole = 246;
constexpr int kLine = 247;

constexpr int kHorizon = 128;  // first row of the ground

Rgb mix(Rgb a, Rgb b, double t) {
  auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b)};
}

// Both end colours are included, so there are count - 1 steps between them; a single entry takes
// `from`.
void ramp(Palette& p, int first, int count, Rgb from, Rgb to) {
  for (int i = 0; i < count; ++i) {
    p[static_cast<std::size_t>(first + i)] = mix(from, to, count > 1 ? i / double(count - 1) : 0);
  }
}

Palette makePalette() {
  // Entries not set below stay black.
  Palette p{};
  ramp(p, kSky, kSkyShades / 2, {1, 1, 7}, {7, 4, 17});
  // The second half starts one step of red after the end of the first, so the two ramps join
  // without a visible band.
  ramp(p, kSky + kSkyShades / 2, kSkyShades / 2, {8, 4, 17}, {30, 11, 12});
  for (int h = 0; h < 64; ++h) {
    // Red climbs first and is full at heat 21, then green from 21 to 41, then blue from 45. Heat
    // 30 gives {63, 30, 0}, an orange.
    p[static_cast<std::size_t>(kFire + h)] = {std::min(63, h * 3), std::clamp((h - 20) * 3, 0, 63),
                                              std::clamp((h - 44) * 3, 0, 63)};
  }
  ramp(p, kSmoke, 16, {5, 4, 7}, {24, 21, 22});
  ramp(p, kGround, 32, {3, 3, 5}, {34, 18, 9});
  ramp(p, kWall, 16, {9, 3, 3}, {52, 20, 9});
  ramp(p, kRoof, 8, {4, 4, 5}, {26, 14, 8});
  p[kSignYellow] = {63, 52, 0};
  p[kSignRed] = {48, 4, 4};
  p[kSignDark] = {24, 2, 2};
  p[kWindowGlow] = {63, 42, 12};
  p[kFrame] = {6, 5, 5};
  p[kCarWhite] = {56, 56, 58};
  p[kCarShade] = {36, 36, 41};
  p[kCarBlue] = {3, 10, 42};
  p[kGlass] = {7, 10, 18};
  p[kTyre] = {3, 3, 3};
  p[kHubcap] = {30, 30, 33};
  p[kLightBlue] = {22, 42, 63};
  p[kHeadlight] = {63, 63, 46};
  p[kGlassShine] = {22, 30, 42};
  ramp(p, kBlueGlow, 16, {4, 6, 20}, {14, 28, 63});
  p[kStar] = {44, 44, 50};
  p[kBrightStar] = {63, 63, 63};
  p[kMoon] = {58, 58, 49};
  p[kSkyline] = {2, 2, 5};
  p[kFarWindow] = {40, 33, 12};
  p[kPole] = {18, 18, 20};
  p[kLine] = {30, 30, 26};
  return p;
}

// Colours the police lights may tint. Parking lines, walls, flames and the car are left out, so
// the glow doesn't paint over them.
bool isBackdrop(int c) {
  return c == 0 || (c >= kSky && c < kSky + kSkyShades) || (c >= kGround && c < kGround + 32) ||
         c == kSkyline || (c >= kSmoke && c < kSmoke + 16) ||
         (c >= kBlueGlow && c < kBlueGlow + 16);
}

void drawSky(Canvas& c, Dice& dice) {
  for (int y = 0; y < kHorizon; ++y) {
    const double t = y / double(kHorizon - 1);
    for (int x = 0; x < kWidth; ++x) {
      // The dither shifts the shade by up to half a step before rounding. A shade of 10.25 becomes
      // 11 where bayer is at least 0.75, a quarter of the pixels, and 10 elsewhere.
      const double shade = t * (kSkyShades - 1) + (bayer(x, y) - 0.5);
      c.set(x, y, kSky + std::clamp(static_cast<int>(std::lround(shade)), 0, kSkyShades - 1));
    }
  }
  for (int i = 0; i < 70; ++i) {
    // Rows stop at 94, above the highest roof of the skyline at 100.
    const int x = dice.roll(kWidth), y = dice.roll(95);
    c.set(x, y, dice.roll(5) == 0 ? kBrightStar : kStar);
  }
  // A waning moon: a disc with a sky-coloured disc taken out of it.
  c.fillCircle(42, 26, 11, kMoon);
  for (int y = 12; y <= 40; ++y) {
    for (int x = 26; x <= 60; ++x) {
      const int dx = x - 47, dy = y - 23;
      // The cut-out disc has radius 10 round (47, 23). Testing for the moon's colour keeps the sky
      // and stars beside the moon as they are.
      if (dx * dx + dy * dy <= 100 && c.at(x, y) == kMoon)
        c.set(x, y, kSky + y * kSkyShades / kHorizon);
    }
  }
}

void drawSkyline(Canvas& c, Dice& dice) {
  // Blocks 10 to 33 wide follow each other with gaps of 0 to 3 until the right edge is passed; the
  // canvas clips the last one.
  for (int x = 0; x < kWidth;) {
    const int width = 10 + dice.roll(24);
    const int top = 100 + dice.roll(24);
    c.fillRect(x, top, x + width - 1, kHorizon - 1, kSkyline);
    for (int wy = top + 3; wy < kHorizon - 3; wy += 5) {
      for (int wx = x + 2; wx < x + width - 2; wx += 4) {
        if (dice.roll(7) == 0) c.fillRect(wx, wy, wx + 1, wy + 1, kFarWindow);
      }
    }
    x += width + dice.roll(4);
  }
}

void drawSmoke(Canvas& c, Dice& dice) {
  // The plume leans left with the wind and thins out as it rises.
  for (int i = 0; i < 420; ++i) {
    // t is how far a puff has drifted: about (215, 40) at 0 and (15, -20) near 1, while it grows
    // from radius 6 to over 20 and loses density.
    const double t = dice.roll(1000) / 1000.0;
    const int cx = static_cast<int>(215 - 170 * t * t - 30 * t) + dice.roll(21) - 10;
    const int cy = static_cast<int>(40 - 60 * t) + dice.roll(13) - 6;
    const int radius = static_cast<int>(6 + 16 * t) + dice.roll(4);
    const int density = std::clamp(static_cast<int>(14 * (1 - t)) + dice.roll(3), 0, 15);
    for (int y = -radius; y <= radius; ++y) {
      for (int x = -radius; x <= radius; ++x) {
        const double d = std::sqrt(double(x * x + y * y)) / radius;
        // The centre of a puff is solid and the rim sparse: at d = 1 only thresholds of 0.8 and up
        // pass, 3 pixels in 16.
        if (d > 1 || bayer(cx + x, cy + y) < d * 0.8) continue;
        const int px = cx + x, py = cy + y;
        const int old = c.at(px, py);
        // Where puffs overlap the denser level wins, so a thin puff drawn later can't wear away a
        // thick one.
        const int level =
            (old >= kSmoke && old < kSmoke + 16) ? std::max(old - kSmoke, density) : density;
        if (py < kHorizon) c.set(px, py, kSmoke + level);
      }
    }
  }
}

// How brightly the fire lights a point: 1 next to it, 0 far away.
double firelight(int x, int y) {
  // Dividing dx by 1.6 makes the light reach 240 pixels sideways but 150 up and down. At (212,
  // 185) it is 1 - 75 / 150 = 0.5.
  const double dx = (x - 212) / 1.6, dy = y - 110;
  return std::clamp(1.0 - std::sqrt(dx * dx + dy * dy) / 150.0, 0.0, 1.0);
}

void drawGround(Canvas& c) {
  for (int y = kHorizon; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double level = firelight(x, y) * 31 + (bayer(x, y) - 0.5) * 1.5;
      c.set(x, y, kGround + std::clamp(static_cast<int>(std::lround(level)), 0, 31));
    }
  }
  // Parking lines, in perspective towards the stand.
  for (int i = 0; i < 7; ++i) {
    const int x0 = 20 + i * 48;
    for (int y = 158; y < kHeight; ++y) {
      const int x = x0 + (y - 158) * (i - 3) / 6;
      // Leaves out three rows in every twelve, which makes the lines look worn.
      if ((y / 3) % 4 != 0) c.set(x, y, kLine);
    }
  }
}

constexpr int kStandLeft = 142, kStandRight = 278;
constexpr int kRoofTop = 88, kWallTop = 96, kStandBase = 150;
struct Opening {
  int x0, y0, x1, y1;
};
// Corners are inclusive. The third opening is the door, which goes down to the base of the wall;
// drawFire uses the same table, so flames and frames stay aligned.
constexpr Opening kOpenings[] = {
    {152, 108, 180, 134}, {232, 108, 268, 134}, {194, 110, 218, kStandBase}};
constexpr int kSignLeft = 146, kSignRight = 274, kSignTop = 66;

void drawStand(Canvas& c) {
  for (int y = kWallTop; y <= kStandBase; ++y) {
    for (int x = kStandLeft; x <= kStandRight; ++x) {
      // A joint runs along every sixth row, and upright joints come every 12 pixels, moved by 5
      // from one course to the next so they don't line up.
      const bool mortar = y % 6 == 0 || (x + (y / 6) * 5) % 12 == 0;
      const double level = firelight(x, y) * 12 + (mortar ? -3 : 0) + (bayer(x, y) - 0.5);
      c.set(x, y, kWall + std::clamp(static_cast<int>(std::lround(level)), 0, 15));
    }
  }
  for (int y = kRoofTop; y < kWallTop; ++y) {
    // The inset shrinks from 4 at the top row to 0 at the lowest, so the roof slopes outwards to
    // an overhang of 6 on each side.
    const int inset = (kWallTop - y) / 2;
    for (int x = kStandLeft - 6 + inset; x <= kStandRight + 6 - inset; ++x) {
      c.set(x, y, kRoof + std::clamp(static_cast<int>(firelight(x, y) * 7), 0, 7));
    }
  }
  // Frames round the windows and the door; the fire fills them.
  for (const Opening& o : kOpenings) c.fillRect(o.x0 - 2, o.y0 - 2, o.x1 + 2, o.y1 + 2, kFrame);
}

// The classic rising-heat fire: every cell takes the average of the cells
// below it and cools a little, while the sources are kept burning. Hot spots
// along the sources make the flames rise in tongues.
void drawFire(Canvas& c, Dice& dice) {
  // The grid covers picture columns 110 to 309; its rows are the picture's own. It ends at row 151
  // because a cell reads two rows down and the lowest one computed is 149.
  constexpr int x0 = 110, w = 200, h = 152;
  std::vector<int> heat(static_cast<std::size_t>(w * h), 0);
  auto cell = [&](int x, int y) -> int& { return heat[static_cast<std::size_t>(y * w + x)]; };
  auto inOpening = [](int px, int py) {
    for (const Opening& o : kOpenings) {
      if (px >= o.x0 && px <= o.x1 && py >= o.y0 && py <= o.y1) return true;
    }
    return false;
  };
  // Sources: the roof's edge, the sign's top and the floor behind each opening.
  auto source = [&](int px, int py) -> double {
    // This can go a little above 1, which takes a source's heat past 63; the cap is applied when
    // the heat is drawn.
    const double tongue =
        std::pow(std::max(0.0, std::cos(px * 0.21) * 0.6 + std::cos(px * 0.083 + 1) * 0.5), 2);
    if (py == kRoofTop - 1 && px > kStandLeft - 4 && px < kStandRight + 4)
      return 0.55 + 0.45 * tongue;
    if (py == kSignTop && px >= kSignLeft && px <= kSignRight) return 0.5 + 0.5 * tongue;
    for (const Opening& o : kOpenings) {
      if (py == o.y1 && px >= o.x0 && px <= o.x1) return 0.9;
    }
    return -1;
  };
  // Worked out once, as the sources don't move during the 260 steps; -1 marks a cell that is no
  // source.
  std::vector<double> strength(heat.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) strength[static_cast<std::size_t>(y * w + x)] = source(x + x0, y);
  }
  for (int step = 0; step < 260; ++step) {
    for (std::size_t i = 0; i < heat.size(); ++i) {
      // A new roll at each step makes the sources flicker, between 48 and 63 times their strength.
      if (strength[i] >= 0) heat[i] = static_cast<int>(strength[i] * (48 + dice.roll(16)));
    }
    // Going from the top down lets one grid do: a cell reads only rows below it, which still hold
    // the previous step.
    for (int y = 0; y < h - 2; ++y) {
      for (int x = 1; x < w - 1; ++x) {
        if (strength[static_cast<std::size_t>(y * w + x)] >= 0) continue;
        // Sampling a little to the right makes the flames lean left with the wind.
        const int sum =
            cell(x - 1, y + 1) + cell(x, y + 1) * 2 + cell(x + 1, y + 1) * 2 + cell(x, y + 2);
        // The weights add up to 6. With 30 in the cells below, the result is 28 to 30, or 29 to 31
        // in an opening, where the extra 1 offsets the average cooling and keeps the fire filling
        // it.
        cell(x, y) = std::max(0, sum / 6 - dice.roll(3) + (inOpening(x + x0, y) ? 1 : 0));
      }
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int px = x + x0;
      const int v = std::min(cell(x, y), 63);
      // The sign burns only where heat is above 40 and left of a slanting edge, from x 195 in its
      // top row to 216 in its lowest, so most of the lettering stays readable.
      const bool onSign = px >= kSignLeft && px <= kSignRight && y >= kSignTop && y < kRoofTop;
      if (inOpening(px, y)) {
        // The floor of 22 keeps cool cells a deep red, so no dark holes show in the windows.
        c.set(px, y, kFire + std::max(v, 22));
      } else if (onSign) {
        // The left end of the sign has caught fire.
        if (v > 40 && px < 196 + (y - kSignTop)) c.set(px, y, kFire + v);
      } else if (v > 10 && (y < kRoofTop || v > 30)) {
        // Below the roof only the flames out of the openings lick the wall.
        c.set(px, y, kFire + v);
      }
    }
  }
}

void drawSign(Canvas& c) {
  c.fillRect(kSignLeft, kSignTop, kSignRight, kRoofTop - 1, kSignDark);
  c.fillRect(kSignLeft + 2, kSignTop + 2, kSignRight - 2, kRoofTop - 3, kSignRed);
  const int width = textWidth("MyRonalds", 2);
  // The middle is 210 and the width 106, so the text starts at x 157.
  drawText(c, (kSignLeft + kSignRight) / 2 - width / 2, kSignTop + 4, "MyRonalds", 2, kSignYellow);
}

void drawArches(Canvas& c) {
  c.fillRect(298, 62, 301, kStandBase + 4, kPole);
  // Above row 50 a ring is 4 to about 6.5 pixels from its centre, below it two legs 4 to 6 away.
  // The inner legs, 298 to 300 and 300 to 302, share a column and join the arches into one M.
  for (int y = 40; y <= 66; ++y) {
    for (int x = 286; x <= 314; ++x) {
      // Each half of the M is an arch: a ring at the top, two legs below it.
      const auto ring = [&](int cx) {
        const int dx = std::abs(x - cx), dy = y - 50;
        if (y > 50) return dx >= 4 && dx <= 6;
        const int d2 = dx * dx + dy * dy;
        return d2 >= 16 && d2 <= 42;
      };
      if (ring(294) || ring(306)) c.set(x, y, kSignYellow);
    }
  }
}

void drawPoliceCar(Canvas& c) {
  // Body, cabin and windows; the car faces right, towards the fire.
  c.fillRect(14, 162, 134, 178, kCarWhite);
  c.fillRect(16, 176, 132, 180, kCarShade);
  for (int y = 148; y < 162; ++y) {
    // The cabin narrows upwards by two pixels in three rows on each side: 42 to 104 at the bottom,
    // 51 to 95 at the top. The windows below use the same slope.
    const int slant = (162 - y) * 2 / 3;
    c.fillRect(42 + slant, y, 104 - slant, y, kCarWhite);
  }
  for (int y = 151; y < 161; ++y) {
    const int slant = (161 - y) * 2 / 3;
    c.fillRect(46 + slant, y, 72, y, kGlass);
    c.fillRect(76, y, 100 - slant, y, kGlass);
  }
  c.fillRect(50, 153, 54, 154, kGlassShine);
  c.fillRect(80, 153, 84, 154, kGlassShine);
  c.fillRect(14, 170, 134, 172, kCarBlue);
  drawText(c, 52, 163, "POLIISI", 1, kCarBlue);
  c.fillRect(130, 164, 134, 168, kHeadlight);
  c.fillRect(74, 173, 74, 178, kCarShade);
  // Wheels.
  for (int cx : {38, 108}) {
    c.fillCircle(cx, 180, 9, kTyre);
    c.fillCircle(cx, 180, 4, kHubcap);
  }
  // The light bar and its blue flashes.
  c.fillRect(60, 144, 86, 147, kLightBlue);
  for (int y = 100; y < kHeight; ++y) {
    for (int x = 10; x < 140; ++x) {
      // The glow is centred on the light bar. Stretching dy by 1.4 makes it reach 55 pixels
      // sideways but about 39 up and down.
      const double dx = x - 73, dy = (y - 145) * 1.4;
      const double t = 1.0 - std::sqrt(dx * dx + dy * dy) / 55.0;
      // The squared falloff against the dither makes the glow break up outwards: at t = 0.5, 5
      // pixels in 16 are painted, with shade 8.
      if (t <= 0 || !isBackdrop(c.at(x, y)) || t * t <= bayer(x, y) * 0.9) continue;
      c.set(x, y, kBlueGlow + std::clamp(static_cast<int>(t * 16), 0, 15));
    }
  }
}

}  // namespace

Picture drawBurningStand() {
  Picture p{makePalette(), Canvas{}};
  // A fixed seed gives the same rolls on each run.
  Dice dice(19950801u);
  drawSky(p.canvas, dice);
  drawSkyline(p.canvas, dice);
  drawSmoke(p.canvas, dice);
  drawGround(p.canvas);
  drawStand(p.canvas);
  drawSign(p.canvas);
  // The fire comes after the stand and sign so that its flames lie over them, and before the
  // arches and car, which stand in front.
  drawFire(p.canvas, dice);
  drawArches(p.canvas);
  drawPoliceCar(p.canvas);
  return p;
}

}  // namespace picture
