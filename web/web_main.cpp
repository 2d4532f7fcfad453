// The game in a web page: one module with all its programs. The page names
// the program to start (the launcher unless its address says otherwise); an
// interrupted game in the site's journal goes on instead.
#include <string>

#include "console/web/web_platform.h"
#include "language/language.h"
#include "web/game_programs.h"
#include "web/page_journal.h"

int main(int argc, char** argv) {
  // The page puts the language chosen in the programs' environment.
  language::selectFromEnvironment("grilli");
  static web::WebPlatform platform;
  const std::string first =
      argc > 1 && argv[1][0] != '\0' ? argv[1] : std::string(web::kLauncherFile);
  const int status = web::runJournaledPage(platform, first);
  platform.programsEnded(status);
  return status;
}
