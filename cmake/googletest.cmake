# GoogleTest from the distribution's source package (Debian: googletest, in /usr/src),
# compiled with the current toolchain, so the same test sources build natively and for
# Windows. Targets: gtest, gtest_main, gmock, gmock_main.
set(FF_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS "${FF_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest sources not found in ${FF_GOOGLETEST_SOURCE_DIR}: "
                      "install the Debian package 'googletest' (./check does).")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(INSTALL_GMOCK OFF CACHE BOOL "" FORCE)
# Only matters for MSVC; the mingw runtime is linked statically by the toolchain file.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
# GoogleTest never uses pthreads on MinGW (it takes the Win32 primitives); saying so
# spares the Threads probe in the cross build.
if(WIN32)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()

add_subdirectory("${FF_GOOGLETEST_SOURCE_DIR}" "${CMAKE_BINARY_DIR}/_deps/googletest"
                 EXCLUDE_FROM_ALL SYSTEM)

# Its own warnings (newer compilers find some) are not ours to fix; keep the log readable.
# It is test code, compiled as ours is (cmake/test_code.cmake).
foreach(_ff_gtest_target gtest gtest_main gmock gmock_main)
  if(TARGET ${_ff_gtest_target})
    target_compile_options(${_ff_gtest_target} PRIVATE -w "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>")
  endif()
endforeach()
unset(_ff_gtest_target)
