// For builds with the address and leak sanitizers; the sanitizers' runtime
// asks for these, other builds never call them.

// The libraries under the window (SDL2 and what it loads, D-Bus) keep a few
// allocations to the end of the program, which are theirs and not ours.
// The names are the runtime's own.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2-2.0.so\n"
         "leak:libdbus-1.so\n";
}

// The one line of a failure stays one line on stderr.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }

// SDL 2.26's X11 keyboard code runs strlen one byte past a buffer of its own
// on the key after a non-ASCII character (ä, ö, å), inside the library; the
// check of strlen would stop the host there.
// NOLINTNEXTLINE(readability-identifier-naming)
extern "C" const char* __asan_default_options() { return "intercept_strlen=0"; }
