// The competitor's moods and the weathers as the status screen stores them;
// the day's customer table is looked up by these same texts.
#pragma once

#include "console/cp437.h"

namespace game::forecast {

using namespace cp437::literals;

inline constexpr auto kNicely = "KIVASTI"_cp;
inline constexpr auto kSoSo = "KESKIVERROSTI"_cp;
inline constexpr auto kSplendidly = "LOISTAVSTI"_cp;
inline constexpr auto kRatherBadly = "AIKA HUONOSTI"_cp;
inline constexpr auto kDownTheDrain = "IHAN KÄDELLEEN"_cp;

inline constexpr auto kClear = "SELVÄ"_cp;
inline constexpr auto kRainy = "SATEINEN"_cp;
inline constexpr auto kSunny = "AURINKOINEN"_cp;
inline constexpr auto kStormy = "MYRSKYINEN"_cp;
inline constexpr auto kUnbelievable = "USKOMATON..."_cp;

}  // namespace game::forecast
