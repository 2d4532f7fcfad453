/*
 * Reads the arguments from left to right into a HostOptions and stops at the first one it cannot
 * take, returning a complaint instead. The options and the program may come in any order. An
 * option given twice keeps its last value, while a second program is refused.
 */
#include "console/window/host/host_options.h"

#include <charconv>
#include <string_view>

#include "language/catalogue.h"

namespace window {

namespace {

using language::format;
using language::utf8;

std::optional<int> parseScale(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that does not belong to a number, so the end check
  // refuses "2x"; "0", "17" and an empty text fail as well.
  if (ec != std::errc{} || end != text.data() + text.size() || value < 1 || value > kMaxScale) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

std::variant<HostOptions, std::string> parseHostOptions(int argc, const char* const* argv) {
  HostOptions options;
  bool haveProgram = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool takesValue = arg == "--scale" || arg == "--aspect";
    std::string_view value;
    if (takesValue) {
      // xgettext:c-format
      if (i + 1 >= argc) return format(utf8(MSG("%s tarvitsee arvon")), {arg});
      // Moving i on keeps the value from being read as an argument itself: in "--scale 3 game" the
      // loop goes on at "game".
      value = argv[++i];
    }
    if (arg == "--scale") {
      options.scale = parseScale(value);
      if (!options.scale) {
        // xgettext:c-format
        return format(utf8(MSG("--scale: kokonaisluku 1-%s, ei %s")),
                      {std::to_string(kMaxScale), value});
      }
    } else if (arg == "--aspect") {
      if (value == "4:3") {
        options.aspect = Aspect::FourByThree;
      } else if (value == "square") {
        options.aspect = Aspect::Square;
      } else {
        // xgettext:c-format
        return format(utf8(MSG("--aspect: 4:3 tai square, ei %s")), {value});
      }
    } else if (arg.starts_with("-") || haveProgram || arg.empty()) {
      // xgettext:c-format
      return format(
          utf8(MSG("tuntematon argumentti %s (käyttö: window [--scale N] [--aspect 4:3|square] "
                   "[OHJELMA])")),
          {arg});
    } else {
      options.program = std::string(arg);
      haveProgram = true;
    }
  }
  return options;
}

}  // namespace window
