// The window host program: `window [--scale N] [--aspect 4:3|square] [PROGRAM]`.
#include <cstdio>
#include <variant>

#include "host_options.h"
#include "window_host.h"

int main(int argc, char** argv) {
  const auto parsed = window::parseHostOptions(argc, argv);
  if (const auto* complaint = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "window: %s\n", complaint->c_str());
    return window::kCannotStart;
  }
  return window::runWindowHost(std::get<window::HostOptions>(parsed));
}
