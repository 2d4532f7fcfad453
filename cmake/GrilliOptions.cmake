# Build options of the project's own targets: every library, program and test
# target calls grilli_target_options(<target>) after it is defined, so that
# warnings and instrumentation reach our code and nothing else (GoogleTest and
# the system libraries are built without them).
function(grilli_target_options target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
  if(GRILLI_SANITIZE)
    target_compile_options(${target} PRIVATE
      -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    # For the code that must act otherwise under the sanitizers, whichever
    # compiler built it (GCC and clang name the address sanitizer apart).
    target_compile_definitions(${target} PRIVATE GRILLI_SANITIZED)
  endif()
  if(GRILLI_FUZZ AND NOT GRILLI_TEST_CODE)
    # Coverage for libFuzzer in every target; the fuzz targets add the
    # fuzzer's own main, the other programs run as they are. The tests' own
    # code goes without: no fuzz target links it.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# The tests' own code (the test programs and their helpers under tests/) is
# built to compile quickly rather than to run quickly: the code they test
# keeps the build's flags, and the tests spend their time in it, in the
# programs they start and in waiting for them. -Og everywhere (GCC's
# _FORTIFY_SOURCE of Debian's flags needs some optimization); clang's -Og is
# -O1, which with the sanitizers compiles as slowly as -O2, so clang builds
# the test programs' own sources, which go through each check once, at -O0,
# and only the helper libraries, which run in loops through whole games,
# at -Og. Line tables stay (-g1), so that backtraces and the sanitizers'
# reports still name the file and the line. Nor does that code need
# libFuzzer's coverage, which only the fuzz targets read and which makes the
# compiler's work a quarter longer. Called from tests/CMakeLists.txt,
# it reaches every target in that folder and below; a build without
# optimization or debug information keeps what it asked for.
function(grilli_test_code_options)
  set(GRILLI_TEST_CODE ON PARENT_SCOPE)
  set(clang_program $<AND:$<CXX_COMPILER_ID:Clang>,$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>>)
  add_compile_options($<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:$<IF:${clang_program},-O0,-Og>>
                      $<$<CONFIG:RelWithDebInfo>:-g1>)
endfunction()

# A test program of many sources parses GoogleTest and the standard headers
# once, into a precompiled header of its own (with its own flags and
# definitions), instead of once a source: most of a test source's compile
# is those headers. clang-tidy cannot read GCC's precompiled header, so
# tools/lint.sh checks each source as it is written, without it.
function(grilli_test_headers target)
  target_precompile_headers(${target} PRIVATE <gtest/gtest.h> <chrono> <filesystem> <fstream>
                            <functional> <optional> <sstream> <string> <vector>)
endfunction()
