// The opening that the price, purchase and bank screens share: a fresh
// title banner, then the screen's heading and its underline at rows 10 and 11.
#pragma once

#include <string_view>

#include "console/console.h"

namespace game {

// A run of `count` hyphen-minus characters, the underline of a heading.
constexpr std::string_view hyphens(std::size_t count) {
  constexpr std::string_view kRun = "----------------------------------------";
  return kRun.substr(0, count);
}

// Whether the page prints in light grey or stays in the colour the banner
// ends in (the loan screen while the competitor is active does the latter).
enum class PageColor { LightGrey, Banner };

// Clears the screen, draws the banner, sets the page colour and prints the
// heading at row 10 and the underline at row 11, both from column 1.
void openTradingPage(console::Console& con, std::string_view heading, std::string_view underline,
                     PageColor color = PageColor::LightGrey);

}  // namespace game
