/*
 * Reads the arguments from left to right into HostOptions and returns a message instead at the
 * first one it cannot use. Options may stand before or after the program's name, and a repeated
 * option replaces its earlier value.
 */
#include "console/window/host/host_options.h"

#include <charconv>
#include <string_view>

namespace window {

namespace {

std::optional<int> parseScale(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is not part of the number, so the end is checked
  // too: "3x" reads 3 but is refused. Empty text and a number too large for int come back as an
  // error in ec.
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
      if (i + 1 >= argc) return std::string(arg) + " tarvitsee arvon";
      // The next argument is taken as the value whatever it looks like, so "--scale --aspect" is
      // refused as a bad scale.
      value = argv[++i];
    }
    if (arg == "--scale") {
      options.scale = parseScale(value);
      if (!options.scale) {
        return "--scale: kokonaisluku 1-" + std::to_string(kMaxScale) + ", ei " +
               std::string(value);
      }
    } else if (arg == "--aspect") {
      if (value == "4:3") {
        options.aspect = Aspect::FourByThree;
      } else if (value == "square") {
        options.aspect = Aspect::Square;
      } else {
        return "--aspect: 4:3 tai square, ei " + std::string(value);
      }
    } else if (arg.starts_with("-") || haveProgram || arg.empty()) {
      return "tuntematon argumentti " + std::string(arg) +
             " (käyttö: window [--scale N] [--aspect 4:3|square] [OHJELMA])";
    } else {
      options.program = std::string(arg);
      // From here on a second name is an unknown argument.
      haveProgram = true;
    }
  }
  return options;
}

}  // namespace window
