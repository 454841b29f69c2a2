# How the code that tests the program is compiled: the tests, their support and the
# drivers of built programs (tests/, harness/drive/). The product (core/, framework/, window/, app/)
# is compiled as it ships, with the build type's own flags; what tests it need not be.
#
# Two thirds of a test source's compile time went to GoogleTest's templates and the
# system's headers, read again by every source, and to optimising the code they expand
# to at -O3 (measured on tests/window/colour_test.cpp with the mingw-w64 GCC: 7.9 s at -O3,
# 2.9 s at -O1 with the headers precompiled). A fresh build of the tests is what a first
# ./check spends most of its time on, so the test code is compiled at -O1 and every test
# target reads the headers below precompiled, once per target. -O1 keeps the tests'
# behaviour (nothing in them is timed against the product's own code: the figures of
# ./benchmark come from bench/, which is compiled as the product is).

# ff_compile_as_test_code_here(): every target defined after it in this folder and below
# is compiled at -O1 in an optimised build (FF_TEST_CODE_OPTIONS, GoogleTest's too).
# GCC 12's -Warray-bounds, -Wstringop-overread and -Wstringop-overflow, at -O1 as at -O2,
# take the copies that std::basic_string inlines (from a literal, of a short string) for
# overruns of the string's own buffer: eight test sources here, none of them an overrun.
# At -O3, as the product is built, it inlines otherwise and keeps quiet, and the product
# keeps the warnings.
set(FF_TEST_CODE_OPTIONS "")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT MSVC)
  list(APPEND FF_TEST_CODE_OPTIONS "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>")
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  foreach(_ff_warning array-bounds stringop-overread stringop-overflow)
    list(APPEND FF_TEST_CODE_OPTIONS "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-${_ff_warning}>")
  endforeach()
  unset(_ff_warning)
endif()
macro(ff_compile_as_test_code_here)
  add_compile_options(${FF_TEST_CODE_OPTIONS})
endmacro()

# The headers almost every test source reads.
set(FF_TEST_PRECOMPILED_HEADERS <functional> <memory> <string> <string_view> <vector>)

# ff_precompile_test_headers(TARGET... [PLATFORM_FREE] [WITHOUT_GTEST]): the targets read the
# headers above precompiled, with GoogleTest's and, in the Windows build, <windows.h> (first,
# as the sources include it, with the build's UNICODE, WIN32_LEAN_AND_MEAN and NOMINMAX).
# A platform-free target (the core's tests) gets no <windows.h>: its names would meet the
# system's (the core has a MulDiv of its own).
#
# The targets of the tests (tests/, after ff_compile_as_test_code_here) are compiled with the
# same options, so one precompiled header serves them all: the first target of each kind
# makes it and the others reuse it (a header made once costs as much as compiling a test
# source). GCC refuses a header made with options that matter for it, and the build's
# -Winvalid-pch with -Werror turns that into an error, so a reuse that is not sound fails
# the build instead of slowing it down. A target elsewhere (WITHOUT_GTEST, such as
# harness/drive/) makes its own.
function(ff_precompile_test_headers)
  cmake_parse_arguments(arg "PLATFORM_FREE;WITHOUT_GTEST" "" "" ${ARGN})
  set(headers ${FF_TEST_PRECOMPILED_HEADERS})
  set(kind ff_test_pch)
  if(WIN32 AND NOT arg_PLATFORM_FREE)
    list(PREPEND headers <windows.h>)
    set(kind ${kind}_windows)
  endif()
  if(arg_WITHOUT_GTEST)
    foreach(target IN LISTS arg_UNPARSED_ARGUMENTS)
      target_precompile_headers(${target} PRIVATE ${headers})
    endforeach()
    return()
  endif()
  list(APPEND headers <gtest/gtest.h>)
  get_property(maker GLOBAL PROPERTY ${kind})
  foreach(target IN LISTS arg_UNPARSED_ARGUMENTS)
    if(maker)
      target_precompile_headers(${target} REUSE_FROM ${maker})
    else()
      target_precompile_headers(${target} PRIVATE ${headers})
      set(maker ${target})
      set_property(GLOBAL PROPERTY ${kind} ${target})
    endif()
  endforeach()
endfunction()
