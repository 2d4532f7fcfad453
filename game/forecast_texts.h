// The competitor's moods and the weathers as the status screen stores them;
// the day's customer table is looked up by these same texts. They are the
// game's own Finnish texts in every language: the status panel shows their
// translations, and the table compares what was stored.
#pragma once

#include "language/message.h"

namespace game::forecast {

// TRANSLATORS: how the competitor is doing, after "MyRonaldsilla menee: " on the
// status screen: at most 14 characters. ("LOISTAVSTI" is the game's own
// spelling of "loistavasti", splendidly.)
inline constexpr auto kNicely = MSG("KIVASTI");
inline constexpr auto kSoSo = MSG("KESKIVERROSTI");
inline constexpr auto kSplendidly = MSG("LOISTAVSTI");
inline constexpr auto kRatherBadly = MSG("AIKA HUONOSTI");
inline constexpr auto kDownTheDrain = MSG("IHAN KÄDELLEEN");

// TRANSLATORS: the weather, after "Sää on: " on the status screen: at most 15
// characters.
inline constexpr auto kClear = MSG("SELVÄ");
inline constexpr auto kRainy = MSG("SATEINEN");
inline constexpr auto kSunny = MSG("AURINKOINEN");
inline constexpr auto kStormy = MSG("MYRSKYINEN");
inline constexpr auto kUnbelievable = MSG("USKOMATON...");

}  // namespace game::forecast
