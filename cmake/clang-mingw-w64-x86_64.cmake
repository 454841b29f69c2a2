# Cross toolchain of the second compiler: the same 64-bit Windows target, mingw-w64 headers,
# libraries, Wine emulator and prefixes as the GCC build (mingw-w64-x86_64.cmake), compiled
# by the host's clang instead. It proves that the sources do not lean on GCC alone, which a
# Windows developer's clang-cl or MSVC would refuse.
include("${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")

set(CMAKE_C_COMPILER   clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET   ${FF_MINGW_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${FF_MINGW_TRIPLE})

# Debian's clang 14 does not find Debian's mingw-w64 GCC (12-posix) by itself: for this
# target it looks for the C++ headers in the host's /usr/include/c++. So the sysroot is
# mingw-w64's, and the C++ headers and library are the cross GCC's (posix threads), in the
# folder that GCC itself reports.
execute_process(COMMAND ${FF_MINGW_TRIPLE}-g++-posix -print-file-name=libstdc++.a
                OUTPUT_VARIABLE _ff_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(_ff_gcc_dir "${_ff_libstdcxx}" DIRECTORY)
if(NOT EXISTS "${_ff_gcc_dir}/include/c++")
  message(FATAL_ERROR "No C++ headers of ${FF_MINGW_TRIPLE}-g++-posix in '${_ff_gcc_dir}' "
                      "(Debian: g++-mingw-w64-x86-64-posix)")
endif()
set(_ff_cxx_include "${_ff_gcc_dir}/include/c++")
string(JOIN " " _ff_flags "--sysroot=/usr/${FF_MINGW_TRIPLE}" "-stdlib++-isystem ${_ff_cxx_include}"
       "-stdlib++-isystem ${_ff_cxx_include}/${FF_MINGW_TRIPLE}" "-stdlib++-isystem ${_ff_cxx_include}/backward")
set(CMAKE_CXX_FLAGS_INIT "${_ff_flags}")
set(CMAKE_C_FLAGS_INIT "--sysroot=/usr/${FF_MINGW_TRIPLE}")
# LLVM's linker: GNU ld, given clang's objects and GCC's libstdc++ together, warns of every
# run-time type record the two compilers emit in sections of other sizes (about twenty lines
# a program) and keeps one of them anyway, as lld does without a word.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=lld -L${_ff_gcc_dir}")
# That libstdc++ is built on winpthreads, which GCC's own driver adds after it and clang's
# does not.
set(CMAKE_CXX_STANDARD_LIBRARIES "-lstdc++ -lpthread")
unset(_ff_libstdcxx)
unset(_ff_gcc_dir)
unset(_ff_cxx_include)
unset(_ff_flags)
