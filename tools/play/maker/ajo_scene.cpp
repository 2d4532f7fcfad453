#include <array>

#include "language/message.h"
#include "tools/play/maker/anm_writer.h"
#include "tools/play/maker/scenery.h"
#include "tools/play/maker/scenes.h"

namespace maker {

namespace {

constexpr int kStandRow = 6;
constexpr int kStandCol = 56;
constexpr int kFeetRow = kStandRow + kStandHeight - 1;  // the customers stand here
constexpr int kKerbRow = kFeetRow + 1;
constexpr int kCarRow = 18;
constexpr int kLaneRow = 22;
constexpr int kFrameMillis = 80;
constexpr int kCarStep = 4;
constexpr int kWalkStep = 2;

// Facing right; the colour lines are c light red, b light cyan, 8 dark grey,
// e yellow (the headlight).
const Sprite kCar = {
    {"     ▄▄▄▄▄▄▄     ", "   ▄█▀▀▀█▀▀▀█▄   ", " ▄██████████████▄", " ▀▀(O)▀▀▀▀▀▀(O)▀▀"},
    {"     ccccccc     ", "   ccbbbcbbbcc   ", " ccccccccccccccce", " cc888cccccc888cc"},
};

// A customer in two steps of the walk and standing still.
const std::array<std::string_view, 3> kLegs = {"/ \\", " │ ", "/ \\"};

struct Customer {
  int start;  // frame at which the customer steps in at the left edge
  int place;  // column of the customer's place in the queue
  char shirt;
};
constexpr std::array<Customer, 3> kCustomers = {{{4, 50, '9'}, {9, 45, 'a'}, {14, 40, 'd'}}};

struct Street {
  int frame = 0;
  int carCol = -17;
};

int customerCol(const Customer& c, int frame) {
  if (frame < c.start) return -10;
  return std::min(c.place, -2 + (frame - c.start) * kWalkStep);
}

void drawCustomer(Canvas& canvas, const Customer& c, int frame) {
  const int col = customerCol(c, frame);
  if (col < -2) return;
  const bool standing = col == c.place;
  const std::string_view legs = kLegs[standing ? 2 : static_cast<std::size_t>(frame % 2)];
  const std::string shirt(3, c.shirt);
  canvas.sprite(kFeetRow - 2, col, Sprite{{" ☺ ", "/█\\", legs}, {" e ", shirt, "777"}});
}

void draw(Canvas& c, const Street& s) {
  c.clear();
  c.text(2, 6, 14, "☼");
  const int cloud = 20 + s.frame / 4;
  c.text(2, cloud, 7, "▄▄█▄▄");
  c.text(3, cloud - 2, 7, "▀▀▀▀▀▀▀▀▀");
  drawStand(c, kStandRow, kStandCol, StandLook{0, 14, s.frame});
  drawOpenSign(c, kStandRow, kStandCol, 10);
  for (const Customer& customer : kCustomers) drawCustomer(c, customer, s.frame);
  c.repeat(kKerbRow, 1, 7, "▀", 80);
  for (int col = 1 - (s.frame % 2) * 2; col <= 80; col += 8) c.repeat(kLaneRow, col, 15, "═", 4);
  c.repeat(kLaneRow + 1, 1, 8, "▀", 80);
  c.sprite(kCarRow, s.carCol, kCar);
  // Exhaust puffs behind the car thin out.
  c.text(kCarRow + 2, s.carCol - 2, 7, "°");
  c.text(kCarRow + 1, s.carCol - 6, 8, "∙");
}

}  // namespace

std::string ajoAnimation() {
  AnmWriter out("ajo.anm: auto ajaa ohi ja asiakkaat tulevat");
  Canvas canvas;
  Street s;
  auto frame = [&](int millis = kFrameMillis) {
    draw(canvas, s);
    out.frame(canvas, millis);
    ++s.frame;
  };
  // The car drives past from left to right and the customers walk in.
  for (; s.carCol <= 84; s.carCol += kCarStep) frame();
  while (customerCol(kCustomers.back(), s.frame) < kCustomers.back().place) frame();
  // TRANSLATORS: the day's animation ends on this line, from column 29.
  canvas.text(24, 29, 15, words(MSG("Asiakkaita tulee jonoon!")));
  out.frame(canvas, 1000);
  return out.text();
}

}  // namespace maker
