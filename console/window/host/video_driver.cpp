/*
 * Compares driver names without regard to case, and answers from the name in use and the requested
 * list alone, without calling SDL.
 */
#include "console/window/host/video_driver.h"

#include <algorithm>
#include <cctype>

namespace window {

namespace {

bool sameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Walks the list in place: "x11,dummy" is compared as "x11", then "dummy". Without a comma, substr
// takes the whole rest and the loop ends after it.
bool named(std::string_view driver, std::string_view list) {
  while (!list.empty()) {
    const std::size_t comma = list.find(',');
    if (sameName(list.substr(0, comma), driver)) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

bool videoDriverShowsWindow(std::string_view driver, const char* requested) {
  if (driver.empty()) return false;
  if (!sameName(driver, "offscreen") && !sameName(driver, "dummy")) return true;
  return requested != nullptr && named(driver, requested);
}

}  // namespace window
