// A language selected for the life of the object, and the one before it
// selected again afterwards: a test plays in a language of its own.
#pragma once

#include <string>
#include <string_view>

#include "language/language.h"

namespace grilli::test {

class SelectedLanguage {
 public:
  explicit SelectedLanguage(std::string_view code) : before_(language::selected()) {
    if (!language::select(code)) throw std::string("no language ") + std::string(code);
  }
  ~SelectedLanguage() { language::select(before_); }
  SelectedLanguage(const SelectedLanguage&) = delete;
  SelectedLanguage& operator=(const SelectedLanguage&) = delete;

 private:
  std::string before_;
};

}  // namespace grilli::test
