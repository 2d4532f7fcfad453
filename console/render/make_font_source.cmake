# Turns a PSF1 console font (gzip-compressed) into the C++ source of the
# renderer's font table. Run as
#   cmake -DFONT=<file.psf.gz> -DOUTPUT=<file.cpp> -P make_font_source.cmake
# Any fault in the font stops the build.
foreach(var FONT OUTPUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_font_source.cmake needs -D${var}=...")
  endif()
endforeach()
if(NOT EXISTS "${FONT}")
  message(FATAL_ERROR "The VGA text font ${FONT} is missing (Debian package console-data)")
endif()

get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
set(raw "${out_dir}/vga_font.psf")
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${raw}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "Cannot decompress the font ${FONT}")
endif()

# PSF1: magic 36h 04h, a mode byte, the bytes a glyph; the glyphs follow.
file(READ "${raw}" header LIMIT 4 HEX)
string(SUBSTRING "${header}" 0 4 magic)
string(SUBSTRING "${header}" 6 2 glyph_bytes)
if(NOT magic STREQUAL "3604" OR NOT glyph_bytes STREQUAL "10")
  message(FATAL_ERROR "${FONT} is not a PSF1 font of 8x16 glyphs")
endif()
set(table_bytes 4096)
file(READ "${raw}" glyphs OFFSET 4 LIMIT ${table_bytes} HEX)
string(LENGTH "${glyphs}" hex_length)
if(NOT hex_length EQUAL 8192)
  message(FATAL_ERROR "${FONT} has fewer than 256 glyphs")
endif()
file(REMOVE "${raw}")

# Sixteen bytes, one glyph, a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${glyphs}")
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${FONT} by make_font_source.cmake; do not edit.
#include \"console/render/vga_font.h\"

namespace render {

const std::array<std::uint8_t, kFontGlyphs * kFontScanLines>& vgaFont() {
  static constexpr std::array<std::uint8_t, kFontGlyphs * kFontScanLines> kGlyphs = {
${bytes}};
  return kGlyphs;
}

}  // namespace render
")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
