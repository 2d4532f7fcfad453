// How the machine prints a single: a sign position, seven significant
// digits, no zero before the point, E-notation for large and tiny values, and
// a blank after. The same on the screen and on the printer.
#pragma once

#include <string>

namespace console {

// The whole printed item, sign position and closing blank included.
std::string formatNumber(float value);

}  // namespace console
