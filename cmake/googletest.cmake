# GoogleTest from the distribution's source package (Debian: googletest, in /usr/src),
# compiled with the current toolchain, so the same test sources build natively and for
# Windows. Targets: gtest, gtest_main, gmock, gmock_main.
set(FF_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
if(NOT EXISTS "${FF_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt")
  message(FATAL_ERROR "GoogleTest sources not found in '${FF_GOOGLETEST_SOURCE_DIR}': "
                      "install the Debian package 'googletest' (./check does); on Windows, set "
                      "FF_GOOGLETEST_SOURCE_DIR to a checkout of them, or configure with -DFF_TESTS=OFF.")
endif()

set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(INSTALL_GMOCK OFF CACHE BOOL "" FORCE)
# Only matters for MSVC: GoogleTest takes the runtime the project links (the static one,
# CMAKE_MSVC_RUNTIME_LIBRARY at the top), or its objects and ours would not link together.
# Its own CMake files ask for an old CMake, whose policies would ignore that variable.
set(CMAKE_POLICY_DEFAULT_CMP0091 NEW)
if(CMAKE_MSVC_RUNTIME_LIBRARY MATCHES "DLL")
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
else()
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
endif()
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
    target_compile_options(${_ff_gtest_target} PRIVATE $<IF:$<BOOL:${MSVC}>,/w,-w> ${FF_TEST_CODE_OPTIONS})
  endif()
endforeach()
unset(_ff_gtest_target)
