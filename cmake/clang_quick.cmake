# The second compiler inside this ctest: the entry clang_quick runs the quick Windows entries
# of the clang build (preset clang, build/clang: the same sources compiled by clang for the
# same mingw-w64 target) under Wine, as one Windows entry of this ctest. So they take the
# Wine lock, the Wine CPU, the prefixes, display and servers that ./check made, and their
# verdict is in this ctest's one summary. ./check builds build/clang before ctest runs.
option(FF_CLANG_QUICK "Add the entry clang_quick, which runs build/clang's quick Windows entries" OFF)
if(FF_CLANG_QUICK AND CMAKE_HOST_UNIX)
  add_test(NAME clang_quick COMMAND ${CMAKE_CTEST_COMMAND} --preset clang
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # Its entries' own limits (the clang test preset) bound each; this bounds their sum.
  set_tests_properties(clang_quick PROPERTIES TIMEOUT 900)
endif()
# Marks it as a Windows entry (cmake/test_entries.cmake); this folder adds no other.
ff_wine_tests_here()
