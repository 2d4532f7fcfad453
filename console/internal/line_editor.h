// The line editor of line input: typed characters at the cursor, Backspace,
// Esc, the cursor keys, Home, End, Ins, Del and Tab, at most 255 characters.
#pragma once

#include <cstddef>
#include <string>

#include "console/platform.h"

namespace console {

class LineEditor {
 public:
  static constexpr std::size_t kMaxLength = 255;
  static constexpr std::size_t kTabWidth = 8;
  enum class Result { Editing, Bell, Done };

  Result apply(const Key& key);

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  bool inserting() const { return insert_; }

 private:
  Result type(char c);
  std::string text_;
  std::size_t cursor_ = 0;
  bool insert_ = false;  // the editor starts in overwrite mode
};

}  // namespace console
