# Host-only extras for the platform-free core: sanitizer builds of the core tests and a
# libFuzzer target for the description reader. Included from the top level on non-Windows.

option(FF_SANITIZE "Build ffcore and core_tests with AddressSanitizer and UBSan" OFF)
option(FF_FUZZ "Build the description_fuzzer libFuzzer target (needs clang)" OFF)

set(FF_SANITIZER_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)

if(FF_SANITIZE)
  target_compile_options(ffcore PRIVATE ${FF_SANITIZER_FLAGS})
  if(TARGET core_tests)
    target_compile_options(core_tests PRIVATE ${FF_SANITIZER_FLAGS})
    # ffcore is a static library: its sanitizer runtime comes in with the test program's link.
    target_link_options(core_tests PRIVATE -fsanitize=address,undefined)
  endif()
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
      ${PROJECT_SOURCE_DIR}/core/description_lexer.cpp
      ${PROJECT_SOURCE_DIR}/core/description_parser.cpp
      ${PROJECT_SOURCE_DIR}/core/description_words.cpp)
    target_include_directories(description_fuzzer PRIVATE ${PROJECT_SOURCE_DIR})
    set(FF_FUZZER_FLAGS -fsanitize=fuzzer,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    target_compile_options(description_fuzzer PRIVATE ${FF_FUZZER_FLAGS})
    target_link_options(description_fuzzer PRIVATE ${FF_FUZZER_FLAGS})
    # Runs every seed once (no fuzzing), so a seed that once crashed stays fixed.
    add_test(NAME description_fuzzer_seeds
             COMMAND description_fuzzer -runs=0 ${PROJECT_SOURCE_DIR}/tests/fuzz/corpus)
  endif()
endif()
