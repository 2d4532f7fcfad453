# Writes the source that names this build's identity: the version and a
# digest of the sources listed in LIST (one path a line, relative to ROOT).
# The output changes only when the identity does.
#   cmake -DROOT=... -DLIST=... -DVERSION=... -DOUTPUT=... -P make_build_identity.cmake
file(STRINGS "${LIST}" files)
set(digests "")
foreach(file IN LISTS files)
  file(SHA256 "${ROOT}/${file}" digest)
  string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING "${digest}" 0 16 short)
set(text "// Made by the build (make_build_identity.cmake).
#include \"console/journal/build_identity.h\"

std::string_view journal::buildIdentity() { return \"ossin-grillikoju ${VERSION} ${short}\"; }
")
set(old "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
