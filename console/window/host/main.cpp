// The window host program: `window [--scale N] [--aspect 4:3|square] [PROGRAM]`.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <variant>

#include "console/system/standard_descriptors.h"
#include "console/window/host/host_options.h"
#include "console/window/host/window_host.h"
#include "language/language.h"

namespace {

// The window's title is UTF-8 text, which X11 takes only in a UTF-8 locale:
// the player's own, or C.UTF-8 when that is not one.
void useUtf8Characters() {
  if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

}  // namespace

int main(int argc, char** argv) {
  sys::openStandardDescriptors();
  useUtf8Characters();
  language::selectFromEnvironment("window");
  const auto parsed = window::parseHostOptions(argc, argv);
  if (const auto* complaint = std::get_if<std::string>(&parsed)) {
    std::fprintf(stderr, "window: %s\n", complaint->c_str());
    return window::kCannotStart;
  }
  return window::runWindowHost(std::get<window::HostOptions>(parsed));
}
