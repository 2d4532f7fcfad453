// The line editor of line input: typed characters at the cursor, Backspace,
// Esc, the cursor keys, Home, End, Ins, Del and Tab, at most 255 characters.
#pragma once

#include <cstddef>
#include <string>

#include "platform.h"

namespace console {

// Scan codes of the extended keys (the key text is NUL and this byte).
namespace scan {
inline constexpr char kHome = 0x47, kUp = 0x48, kPageUp = 0x49, kLeft = 0x4B, kRight = 0x4D,
                      kEnd = 0x4F, kDown = 0x50, kPageDown = 0x51, kInsert = 0x52, kDelete = 0x53;
inline constexpr char kF1 = 0x3B;  // F1..F10 are 3Bh..44h
inline constexpr char kF11 = static_cast<char>(0x85), kF12 = static_cast<char>(0x86);
}  // namespace scan

inline Key extendedKey(char scanCode) { return Key{'\0', scanCode}; }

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
