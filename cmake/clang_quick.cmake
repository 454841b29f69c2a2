# The second compiler inside this ctest: the entry clang_quick runs the quick Windows entries
# of the clang build (preset clang, build/clang: the same sources compiled by clang for the
# same mingw-w64 target) under Wine, as one Windows entry of this ctest. So they take the
# Wine lock, the Wine CPU, the prefixes, display and servers that ./check made, and their
# verdict is in this ctest's one summary.
#
# build/clang is built by the host entry clang_build, which clang_quick requires (a ctest
# fixture): on the host's CPU, beside the Windows entries, which leave that CPU idle for
# much of their run, instead of before them. ./check only configures the folder.
option(FF_CLANG_QUICK "Add the entries clang_build and clang_quick, which build build/clang and run its quick Windows entries" OFF)
if(FF_CLANG_QUICK AND CMAKE_HOST_UNIX)
  # COST: started among the first, so that the build is done long before the Windows
  # entries are; the TIMEOUT only guards against a hang (a clean build takes minutes).
  ff_add_host_test(NAME clang_build COST 400 TIMEOUT 1800 COMMAND ${CMAKE_COMMAND} --build --preset clang)
  set_tests_properties(clang_build PROPERTIES FIXTURES_SETUP clang_build)
  add_test(NAME clang_quick COMMAND ${CMAKE_CTEST_COMMAND} --preset clang
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # Its entries' own limits (the clang test preset) bound each; this bounds their sum.
  set_tests_properties(clang_quick PROPERTIES TIMEOUT 900 FIXTURES_REQUIRED clang_build)
endif()
# Marks clang_quick as a Windows entry (cmake/test_entries.cmake); this folder adds no other.
ff_wine_tests_here()
