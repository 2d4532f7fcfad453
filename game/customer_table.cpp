/*
 * Looks up the N of the day's customer draw. priceBand reduces the price to a band; customerDraw
 * then finds the weather's row and, while the competitor exists, the mood's column by comparing
 * texts. A failed lookup gives 0, the same as a 0 in the tables, and DaySimulation then leaves the
 * customers at zero.
 */
#include "game/customer_table.h"

#include <array>
#include <cstddef>
#include <optional>

#include "game/forecast_texts.h"

namespace game {

namespace {

// Rows of every table, and the columns of the CompetitorActive tables.
constexpr std::array<std::string_view, 5> kWeatherRows = {forecast::kSunny, forecast::kClear,
                                                          forecast::kRainy, forecast::kStormy,
                                                          forecast::kUnbelievable};
// A text's position here is the inner index of Grid, so reordering the texts means reordering the
// cells too.
constexpr std::array<std::string_view, 5> kMoodColumns = {forecast::kDownTheDrain,
                                                          forecast::kRatherBadly, forecast::kSoSo,
                                                          forecast::kNicely, forecast::kSplendidly};

using Grid = std::array<std::array<int, 5>, 5>;  // [weather][mood]

// While the competitor exists, one grid per band: low, middle, high.
constexpr std::array<Grid, 3> kCompetitorActive = {{
    {{{50, 50, 40, 40, 30},
      {50, 40, 40, 30, 10},
      {40, 40, 30, 20, 20},
      {30, 30, 20, 20, 30},
      {0, 30, 20, 20, 10}}},
    {{{40, 30, 30, 20, 10},
      {30, 30, 20, 20, 0},
      {30, 20, 20, 10, 0},
      {20, 20, 10, 10, 0},
      {10, 10, 10, 0, 0}}},
    {{{30, 20, 20, 10, 0},
      {20, 20, 10, 10, 0},
      {20, 20, 10, 0, 0},
      {10, 10, 10, 0, 0},
      {10, 10, 0, 0, 0}}},
}};

// After the competitor's destruction: [weather][band] for low, middle, high.
constexpr std::array<std::array<int, 3>, 5> kCompetitorDestroyed = {{
    {50, 40, 30},
    {40, 30, 20},
    {30, 20, 10},
    {20, 10, 0},
    {10, 0, 0},
}};

// Matches the text exactly; the position found serves directly as a table index.
std::optional<std::size_t> indexOf(const std::array<std::string_view, 5>& texts,
                                   std::string_view text) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i] == text) return i;
  }
  return std::nullopt;
}

}  // namespace

PriceBand priceBand(float hotDogPrice) {
  if (hotDogPrice <= 0.1f) return PriceBand::Low;
  // Tested before 5.0, which such a price would also pass. A price of 6.5 is Middle, while 3 falls
  // in the gap between 0.1 and 5 and is None.
  if (hotDogPrice >= 8.0f) return PriceBand::High;
  if (hotDogPrice >= 5.0f) return PriceBand::Middle;
  return PriceBand::None;  // also a price that is not a number
}

int customerDraw(GamePhase phase, PriceBand band, std::string_view weather, std::string_view mood) {
  if (band == PriceBand::None) return 0;
  // The enum's own values cannot be the index: None stands between Low and Middle, so High would
  // be 3, past the last band.
  const auto bandIndex = static_cast<std::size_t>(band == PriceBand::Low      ? 0
                                                  : band == PriceBand::Middle ? 1
                                                                              : 2);
  const auto row = indexOf(kWeatherRows, weather);
  if (!row) return 0;
  // Returns before the mood is looked up, so an unknown mood does not matter in this phase.
  if (phase == GamePhase::CompetitorDestroyed) return kCompetitorDestroyed[*row][bandIndex];
  const auto column = indexOf(kMoodColumns, mood);
  if (!column) return 0;
  // For example, Middle, kSunny and kSoSo read [1][0][2], which is 30, so the caller takes
  // draws[2].
  return kCompetitorActive[bandIndex][*row][*column];
}

}  // namespace game
