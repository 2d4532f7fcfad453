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
  if(GRILLI_FUZZ)
    # Coverage for libFuzzer in every target; the fuzz targets add the
    # fuzzer's own main, the other programs run as they are.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()
