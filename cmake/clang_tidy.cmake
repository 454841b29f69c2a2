# clang-tidy over framework/, core/, window/ and app/ as this build compiles them, with the
# checks of .clang-tidy (scripts/clang-tidy): any finding fails the entry. It runs on the
# host, reads this folder's compile_commands.json and needs no Wine.
# A host entry (cmake/test_entries.cmake): it runs on the other CPU beside the Windows
# entries, and starts early (COST) because it is among the longest.
ff_add_host_test(NAME clang_tidy LABELS static TIMEOUT 900 COST 240
                 COMMAND python3 scripts/clang-tidy --build ${CMAKE_BINARY_DIR})
