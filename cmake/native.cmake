# Host-only extras for the platform-free core: sanitizer builds of the core tests and a
# libFuzzer target for the description reader. Included from the top level on non-Windows.

option(FF_SANITIZE "Build ffcore and core_tests with AddressSanitizer and UBSan" OFF)
option(FF_FUZZ "Build the description_fuzzer libFuzzer target (needs clang)" OFF)

set(FF_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)

if(FF_SANITIZE)
  target_compile_options(ffcore PRIVATE ${FF_SANITIZER_FLAGS})   # and core_tests (tests/)
endif()

if(FF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(WARNING "FF_FUZZ needs clang (libFuzzer); description_fuzzer is not built with "
                    "${CMAKE_CXX_COMPILER_ID}. Configure with -DCMAKE_CXX_COMPILER=clang++.")
  else()
    # The reader's sources are compiled into the fuzzer itself so that they carry the
    # coverage instrumentation libFuzzer steers by.
    add_executable(description_fuzzer
      ${PROJECT_SOURCE_DIR}/tests/fuzz/description_fuzzer.cpp
      ${PROJECT_SOURCE_DIR}/core/description/lexer.cpp
      ${PROJECT_SOURCE_DIR}/core/description/parser.cpp
      ${PROJECT_SOURCE_DIR}/core/description/words.cpp)
    target_include_directories(description_fuzzer PRIVATE ${PROJECT_SOURCE_DIR})
    set(FF_FUZZER_FLAGS -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_compile_options(description_fuzzer PRIVATE ${FF_FUZZER_FLAGS})
    target_link_options(description_fuzzer PRIVATE ${FF_FUZZER_FLAGS})
    # Its runs are host entries of the Windows build's ctest (host_fuzz, host_fuzz_seeds in
    # tests/CMakeLists.txt), beside the Windows tests.
  endif()
endif()
