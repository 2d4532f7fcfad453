// The parts of the sabotage that its screens share and that can be checked
// on their own: the draw, the police siren and the screens' common heading.
#pragma once

#include <string_view>
#include <vector>

#include "console/console.h"
#include "language/message.h"

namespace game {

// r x 2 + 1 rounded to the nearest integer, a half to the even neighbour:
// 1 for r below 0.25, 2 from 0.25 to 0.75, 3 above.
int sabotageDraw(float r);

// Every tone of the siren in the order it plays, and how long each lasts in
// clock ticks (f / 5000).
std::vector<int> sirenFrequencies();
float sirenTicks(int hertz);

// Plays the siren; reads no keys (keys typed meanwhile stay in the buffer).
void PoliceSiren(console::Console& con);

// The heading of every sabotage screen, opened as a trading page (which
// shows it in the chosen language).
inline constexpr std::string_view kSabotageHeading = MSG("Sabotaasi");
inline constexpr std::string_view kSabotageUnderline = "---------";

}  // namespace game
