# Building for the browser with Debian's emscripten: the toolkit-free layers and their tests (run
# under node), and the programs' pages. Debian's own CMake platform file knows the compiler; what
# follows is what that emscripten needs besides.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Exceptions are off by default in emscripten, and the first failure that escapes a handler would
# then end the program instead of reaching the shell's report. WebAssembly's own exceptions, not
# emscripten's older ones in JavaScript: those route every call that may unwind through a JavaScript
# wrapper, which makes the script a quarter larger and leaves a stack no suspension can cross.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
# The heap grows as a program or test asks (the fill's stack, the tests' tables) instead of
# stopping at the 16 MiB a module starts with.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1")
# Every link runs emscripten's optimiser of the generated JavaScript under node, which finds
# Debian's acorn only when told where Debian keeps node's modules.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# Each test is a .js loader beside its .wasm; node runs it (without its fetch, which cannot read a
# file path and which the loader would otherwise prefer).
set(CMAKE_CROSSCOMPILING_EMULATOR node --no-experimental-fetch)
