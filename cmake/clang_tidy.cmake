# clang-tidy over framework/, core/, window/ and app/ as this build compiles them, with the
# checks of .clang-tidy (scripts/clang-tidy): any finding fails the entry. It runs on the
# host, reads this folder's compile_commands.json and needs no Wine.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME clang_tidy
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/scripts/clang-tidy --build ${CMAKE_BINARY_DIR})
  set_tests_properties(clang_tidy PROPERTIES LABELS "host;static" TIMEOUT 900)
endif()
