/*
 * Takes the player from its argument to a running animation. The path is swapped for the chosen
 * language's file if there is one, then that file is checked, read whole and parsed. A failure
 * comes back as a printable string in place of the animation, so the console runner is called only
 * once the whole animation is in memory.
 */
#include "tools/play/play_program.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "console/cp437.h"
#include "language/catalogue.h"
#include "language/language.h"
#include "tools/play/player.h"

namespace play {

using language::utf8;

std::variant<Animation, std::string> loadAnimation(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  constexpr std::string_view kUnreadable = MSG("tiedostoa ei voi lukea");
  // A missing file can set ec as well, so this test comes first to keep its own message.
  if (status.type() == fs::file_type::not_found) return utf8(MSG("tiedostoa ei löydy"));
  if (ec || status.type() != fs::file_type::regular) return utf8(kUnreadable);
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return utf8(kUnreadable);
  if (size > kMaxFileBytes) return utf8(MSG("tiedosto on liian suuri"));

  std::ifstream in(path, std::ios::binary);
  if (!in) return utf8(kUnreadable);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size is tested again because the file may have grown since it was measured.
  if (in.bad() || text.size() > kMaxFileBytes) return utf8(kUnreadable);

  ParseResult parsed = parseAnimation(text);
  if (auto* error = std::get_if<ParseError>(&parsed)) {
    // xgettext:c-format
    return cp437::toUtf8(
        language::format(language::tr(MSG("rivi %s: %s")),
                         {std::to_string(error->line), language::tr(error->reason)}));
  }
  return std::get<Animation>(std::move(parsed));
}

std::string fileInLanguage(std::string_view path, std::string_view code) {
  if (code == language::kSourceCode) return std::string(path);
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  // The dot must belong to the file name and not begin it after a slash: "a.b/nakki" has no
  // extension and becomes "a.b/nakki.en", and "dir/.anm" becomes "dir/.anm.en".
  const bool hasExtension =
      dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
  const std::size_t at = hasExtension ? dot : path.size();
  return std::string(path.substr(0, at)) + "." + std::string(code) + std::string(path.substr(at));
}

std::string chosenFile(const std::string& path) {
  std::string inLanguage = fileInLanguage(path, language::selected());
  std::error_code ec;
  // With ec passed, a failed lookup counts as no such file instead of throwing, and the plain path
  // is used.
  if (inLanguage != path && std::filesystem::is_regular_file(inLanguage, ec)) return inLanguage;
  return path;
}

int runPlayer(std::span<const std::string> args, std::ostream& err, const ConsoleRunner& run) {
  if (args.size() != 1) {
    err << utf8(MSG("käyttö: play TIEDOSTO.anm")) << "\n";
    return kUsage;
  }
  auto loaded = loadAnimation(chosenFile(args[0]));
  if (auto* reason = std::get_if<std::string>(&loaded)) {
    err << "play: " << args[0] << ": " << *reason << "\n";
    return kCannotPlay;
  }
  const Animation animation = std::get<Animation>(std::move(loaded));
  return run([&](console::Console& con) { playAnimation(con, animation); });
}

}  // namespace play
