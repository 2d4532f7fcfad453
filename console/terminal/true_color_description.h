// A terminal description of the program's own for terminals that take
// 24-bit colour but whose description does not say so: the player's TERM
// with colour strings that send colour numbers 0..15 as the VGA palette's
// values. curses has no way to change a description it has read, so the
// description is compiled with tic into a directory of its own for the
// moment curses reads it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The curses type, declared here so that users do not get the curses
// macros.
struct screen;

namespace terminal {

// The name the description goes by.
inline constexpr const char* kTrueColorTermName = "grilli-truecolor";

// The terminfo source: `term`'s description with `setaf` and `setab`
// (strings as curses holds them, escape characters and all) in place.
std::string trueColorSource(std::string_view term, std::string_view setaf, std::string_view setab);

// A compiled description, removed with its directory when this ends.
class CompiledDescription {
 public:
  // Compiles `source` with tic; nothing when tic is missing or fails.
  static std::optional<CompiledDescription> compile(const std::string& source);
  // curses started on the terminal with this description, or null. Only
  // curses reads the directory, and only now: TERMINFO names it for that
  // moment, and the programs started later get the environment as it was.
  ::screen* newTerm() const;
  ~CompiledDescription();
  CompiledDescription(CompiledDescription&& other) noexcept;
  CompiledDescription& operator=(CompiledDescription&& other) noexcept;
  CompiledDescription(const CompiledDescription&) = delete;

  // The directory to name in TERMINFO while curses reads the description.
  const std::string& directory() const { return dir_; }

 private:
  explicit CompiledDescription(std::string dir) : dir_(std::move(dir)) {}
  void removeDirectory();
  std::string dir_;
};

}  // namespace terminal
