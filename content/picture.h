// Full-screen pictures: a palette file (base name + ".pal") and a picture
// file (base name + ".kuv") shown in the 320x200 256-colour mode.
#pragma once

#include <string_view>

#include "console/console.h"

namespace content {

// Loads and shows the picture `baseName` (looked up in the current
// directory). The caller has already selected screen mode 13. The screen is
// black while the files load and the whole picture appears at once when its
// palette is written. Does not wait for a key.
void PictureLoader(console::Console& con, std::string_view baseName);

}  // namespace content
