# Cross toolchain: 64-bit Windows programs built on Debian with mingw-w64 (posix threads
# flavour, so std::thread and friends work), run through Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FF_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER   ${FF_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FF_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${FF_MINGW_TRIPLE}-windres)

# Look for headers and libraries only in the mingw sysroot, for programs only on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${FF_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtimes are linked statically by the project itself (cmake/compiler_flags.cmake), as
# for MinGW-w64 on Windows.

# ctest (and anything else that runs a built program) goes through Wine.
get_filename_component(_ff_wine_exec "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-exec" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_ff_wine_exec}")
unset(_ff_wine_exec)

# The Wine prefixes the tests run in (made by ./check). Tests at 96 dpi need nothing:
# WINEPREFIX (or wine-exec's default) is that prefix. Tests at 120 dpi set
# ENVIRONMENT "WINEPREFIX=${FF_WINEPREFIX_120}".
get_filename_component(_ff_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(FF_WINEPREFIX_96 "${_ff_root}/build/wine/prefix" CACHE PATH "Wine prefix at 96 dpi")
set(FF_WINEPREFIX_120 "${_ff_root}/build/wine/prefix120" CACHE PATH "Wine prefix at 120 dpi")
unset(_ff_root)
