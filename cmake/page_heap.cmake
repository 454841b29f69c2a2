# The page heap (tests/page_heap): replacements for every form of the global operator new
# and delete that put each block against an inaccessible guard page and keep freed blocks
# inaccessible for a while, so that an overrun or a use after free faults at the
# instruction that makes it. For Windows test executables only, and the program variant of
# the failure injection (ForceFocus_failures), whose allocation failure point is the page
# heap's hook: never the program, never the benchmark.
#
# An object library, not a static one: its objects go into the executable as they are,
# so the linker has the replacement operators before it searches the C++ runtime's
# archive and never takes the runtime's own (a static library's member would be pulled in
# only for a symbol still missing, which operator new is not once the runtime is seen).
# tests/page_heap/test checks that it is so for every form.
add_library(ffpage_heap OBJECT
  ${PROJECT_SOURCE_DIR}/tests/page_heap/access_violation_report.cpp
  ${PROJECT_SOURCE_DIR}/tests/page_heap/heap_report.cpp
  ${PROJECT_SOURCE_DIR}/tests/page_heap/page_heap.cpp
  ${PROJECT_SOURCE_DIR}/tests/page_heap/replacement_operators.cpp)
target_include_directories(ffpage_heap PUBLIC ${PROJECT_SOURCE_DIR})
# Code of a target that uses it may ask the page heap for its figures (FF_PAGE_HEAP).
target_compile_definitions(ffpage_heap INTERFACE FF_PAGE_HEAP=1)

# ff_use_page_heap(<target>): links the page heap into a test executable.
function(ff_use_page_heap target)
  target_link_libraries(${target} PRIVATE ffpage_heap)
endfunction()
