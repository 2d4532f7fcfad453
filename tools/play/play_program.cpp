#include "tools/play/play_program.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "tools/play/player.h"

namespace play {

std::variant<Animation, std::string> loadAnimation(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return std::string("tiedostoa ei löydy");
  if (ec || status.type() != fs::file_type::regular) return std::string("tiedostoa ei voi lukea");
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return std::string("tiedostoa ei voi lukea");
  if (size > kMaxFileBytes) return std::string("tiedosto on liian suuri");

  std::ifstream in(path, std::ios::binary);
  if (!in) return std::string("tiedostoa ei voi lukea");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad() || text.size() > kMaxFileBytes) return std::string("tiedostoa ei voi lukea");

  ParseResult parsed = parseAnimation(text);
  if (auto* error = std::get_if<ParseError>(&parsed)) {
    return "rivi " + std::to_string(error->line) + ": " + error->reason;
  }
  return std::get<Animation>(std::move(parsed));
}

int runPlayer(std::span<const std::string> args, std::ostream& err, const ConsoleRunner& run) {
  if (args.size() != 1) {
    err << "käyttö: play TIEDOSTO.anm\n";
    return kUsage;
  }
  auto loaded = loadAnimation(args[0]);
  if (auto* reason = std::get_if<std::string>(&loaded)) {
    err << "play: " << args[0] << ": " << *reason << "\n";
    return kCannotPlay;
  }
  const Animation animation = std::get<Animation>(std::move(loaded));
  return run([&](console::Console& con) { playAnimation(con, animation); });
}

}  // namespace play
