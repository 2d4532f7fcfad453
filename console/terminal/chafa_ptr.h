// libchafa's reference-counted objects, released when their owner goes.
#pragma once

#include <chafa.h>

#include <memory>

namespace terminal {

struct ChafaDeleter {
  void operator()(ChafaSymbolMap* p) const { chafa_symbol_map_unref(p); }
  void operator()(ChafaCanvasConfig* p) const { chafa_canvas_config_unref(p); }
  void operator()(ChafaCanvas* p) const { chafa_canvas_unref(p); }
  void operator()(ChafaTermInfo* p) const { chafa_term_info_unref(p); }
};

template <typename T>
using ChafaPtr = std::unique_ptr<T, ChafaDeleter>;

}  // namespace terminal
