// The palette file of a picture: decimal numbers in text, read one field at
// a time the way sequential file input reads numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/files/data_file.h"
#include "console/screen.h"

namespace console {

// 256 colours of red, green and blue as the file gives them; only the low
// bits reach the DAC.
using PaletteTable = std::array<std::int16_t, kPaletteBytes>;

// Reads the next number field: blanks and line ends before it are skipped;
// it ends at a blank, a comma, a line end or the end of the file; blanks
// after it are skipped and then one comma or one line end is taken. The end
// of the file before a field is "Input past end of file"; a field that is
// not a whole number from -32768 to 32767, or is longer than 255
// characters, is "Bad file format".
std::int16_t readNumberField(DataFile& file);

// Reads the first `count` number fields of the file and closes it again;
// whatever follows them is never read.
std::vector<std::int16_t> readNumberFields(const std::string& path, std::size_t count,
                                           WhileBusy whileBusy = {});

// The first 768 numbers of the file.
PaletteTable readPaletteFile(const std::string& path, WhileBusy whileBusy = {});

}  // namespace console
