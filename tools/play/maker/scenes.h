// The game's two animations, as the text of their .anm files.
#pragma once

#include <string>

namespace maker {

// nakki.anm, the launcher's intro: dawn, and the stand opens for the day.
std::string nakkiAnimation();

// ajo.anm, the start of a day: a car drives past and customers come.
std::string ajoAnimation();

}  // namespace maker
