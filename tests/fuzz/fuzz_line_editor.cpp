// Any key sequence: the line editor keeps its cursor inside the line and
// the line within 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/internal/line_editor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  console::LineEditor editor;
  for (std::size_t i = 0; i < size; ++i) {
    console::Key key;
    if (data[i] == 0 && i + 1 < size) {
      key = console::Key{'\0', static_cast<char>(data[++i])};
    } else {
      key = console::Key(1, static_cast<char>(data[i]));
    }
    if (editor.apply(key) == console::LineEditor::Result::Done) editor = console::LineEditor{};
    if (editor.text().size() > console::LineEditor::kMaxLength) std::abort();
    if (editor.cursor() > editor.text().size()) std::abort();
  }
  return 0;
}
