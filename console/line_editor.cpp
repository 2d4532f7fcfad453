#include "console/internal/line_editor.h"

namespace console {

LineEditor::Result LineEditor::apply(const Key& key) {
  if (key.empty()) return Result::Editing;
  if (key.size() == 2 && key[0] == '\0') {
    switch (key[1]) {
      case scan::kLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case scan::kRight:
        if (cursor_ < text_.size()) ++cursor_;
        break;
      case scan::kHome: cursor_ = 0; break;
      case scan::kEnd: cursor_ = text_.size(); break;
      case scan::kInsert: insert_ = !insert_; break;
      case scan::kDelete:
        if (cursor_ < text_.size()) text_.erase(cursor_, 1);
        break;
      default: break;  // other extended keys do nothing while a line is typed
    }
    return Result::Editing;
  }
  if (key.size() != 1) return Result::Editing;
  const auto c = static_cast<unsigned char>(key[0]);
  switch (c) {
    case 13: return Result::Done;
    case 8:
      if (cursor_ > 0) {
        text_.erase(--cursor_, 1);
      }
      return Result::Editing;
    case 27:
      text_.clear();
      cursor_ = 0;
      return Result::Editing;
    case 9: {
      // Blanks up to the next multiple of 8, inserted in either mode; a tab
      // that does not fit in the line is refused whole.
      const std::size_t blanks = kTabWidth - cursor_ % kTabWidth;
      if (text_.size() + blanks > kMaxLength) return Result::Bell;
      text_.insert(cursor_, blanks, ' ');
      cursor_ += blanks;
      return Result::Editing;
    }
    default:
      if (c < 32) return Result::Editing;  // other control codes are ignored
      return type(static_cast<char>(c));
  }
}

LineEditor::Result LineEditor::type(char c) {
  if (!insert_ && cursor_ < text_.size()) {
    text_[cursor_++] = c;
    return Result::Editing;
  }
  if (text_.size() >= kMaxLength) return Result::Bell;
  text_.insert(cursor_++, 1, c);
  return Result::Editing;
}

}  // namespace console
