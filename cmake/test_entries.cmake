# Where each entry of the Windows build's ctest runs. ./check runs one ctest, in
# build/windows, for everything: the Windows programs under Wine and the entries that run
# on the host (the native core tests, the fuzzer, the icon, the commands' own tests). They
# run two at a time (ctest -j2, the windows test preset) on two CPUs:
#
# - A Windows entry runs under Wine. Add it with add_test as usual, then end the
#   CMakeLists.txt that added it with ff_wine_tests_here(): its entries are labelled "wine"
#   and share the lock "wine", so that no two of them ever run at once (they share the X
#   display, the wineserver and the keyboard focus). ./check pins them, their wineservers
#   and the X server to one CPU (FF_WINE_CPU).
#
# - A host entry runs no Windows program. Register it with
#
#     ff_add_host_test(NAME host_x COMMAND program-or-script args...
#                      [LABELS quick ...] [TIMEOUT seconds] [COST seconds])
#
#   It runs from the source folder through scripts/host-test, which puts it on the other
#   CPU (FF_HOST_CPU), beside whichever Windows entry runs; it is labelled "host", and the
#   host entries share the lock "host", so that they run one at a time. A
#   program of another build folder is named by path: ${FF_NATIVE_BUILD_DIR}/tests/core_tests,
#   ${FF_FUZZ_BUILD_DIR}/description_fuzzer (./check builds them before ctest runs). COST,
#   about its run time, makes ctest start a long entry early, while the Windows entries
#   still have a while to go.
#
# What an entry needs built is what it names: ./check -L quick or -R NAME builds only the
# files of a build folder that the selected entries' commands name (a target's file, as
# add_test writes it, or a path under ${FF_NATIVE_BUILD_DIR}), with REQUIRED_FILES and
# ENVIRONMENT (scripts/test-targets). An entry whose command is a script names the programs
# the script runs in REQUIRED_FILES ($<TARGET_FILE:...>).
#
# The label "quick" marks the fast subset to run between edits (ctest --preset windows -L
# quick; QUICK in ff_wine_tests_here). Configuring fails when an entry is neither a host
# entry nor marked as a Windows one (ff_check_test_entries, at the end of the top level).

set(FF_NATIVE_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/native" CACHE PATH
    "The native build folder whose programs the host entries run")
set(FF_FUZZ_BUILD_DIR "${PROJECT_SOURCE_DIR}/build/fuzz" CACHE PATH
    "The fuzz build folder whose fuzzer the host entries run")

function(ff_add_host_test)
  cmake_parse_arguments(arg "" "NAME;TIMEOUT;COST" "COMMAND;LABELS" ${ARGN})
  if(NOT arg_NAME OR NOT arg_COMMAND OR arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "ff_add_host_test(NAME name COMMAND ... [LABELS ...] [TIMEOUT s] [COST s]): "
                        "${ARGN}")
  endif()
  # The host is Debian's (bash, Python, the native and fuzz builds): on a Windows host,
  # building with MSVC or MinGW there, the entry is not registered.
  if(NOT CMAKE_HOST_UNIX)
    return()
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${PROJECT_SOURCE_DIR}/scripts/host-test ${arg_COMMAND}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  # One host entry at a time, as one Windows entry at a time: the two slots of ctest -j2
  # are then one for each CPU, and two host entries never share the host's CPU while the
  # other waits.
  set_tests_properties(${arg_NAME} PROPERTIES LABELS "host;${arg_LABELS}" RESOURCE_LOCK host)
  if(arg_TIMEOUT)
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_COST)
    set_tests_properties(${arg_NAME} PROPERTIES COST ${arg_COST})
  endif()
  set_property(GLOBAL APPEND PROPERTY FF_HOST_TESTS ${arg_NAME})
endfunction()

# ff_wine_tests_here([QUICK name...]): marks every entry this folder added, and not as a
# host entry, as a Windows entry; the ones named after QUICK are labelled "quick" too.
function(ff_wine_tests_here)
  cmake_parse_arguments(arg "" "" "QUICK" ${ARGN})
  get_property(here DIRECTORY PROPERTY TESTS)
  get_property(host GLOBAL PROPERTY FF_HOST_TESTS)
  foreach(name IN LISTS arg_QUICK)
    if(NOT name IN_LIST here)
      message(FATAL_ERROR "ff_wine_tests_here: no entry '${name}' in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endforeach()
  foreach(name IN LISTS here)
    if(name IN_LIST host)
      continue()
    endif()
    set_property(TEST ${name} APPEND PROPERTY LABELS wine)
    if(name IN_LIST arg_QUICK)
      set_property(TEST ${name} APPEND PROPERTY LABELS quick)
    endif()
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK wine)
    set_property(GLOBAL APPEND PROPERTY FF_WINE_TESTS ${name})
  endforeach()
endfunction()

function(ff_check_test_entries)
  get_property(marked GLOBAL PROPERTY FF_HOST_TESTS)
  get_property(wine GLOBAL PROPERTY FF_WINE_TESTS)
  list(APPEND marked ${wine})
  set(unmarked "")
  set(folders "${PROJECT_SOURCE_DIR}")
  while(folders)
    list(POP_FRONT folders folder)
    get_property(tests DIRECTORY "${folder}" PROPERTY TESTS)
    foreach(name IN LISTS tests)
      if(NOT name IN_LIST marked)
        list(APPEND unmarked "${name} (${folder})")
      endif()
    endforeach()
    get_property(below DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
    list(APPEND folders ${below})
  endwhile()
  if(unmarked)
    list(JOIN unmarked "\n  " unmarked)
    message(FATAL_ERROR "ctest entries neither registered with ff_add_host_test nor marked by "
                        "ff_wine_tests_here() at the end of their CMakeLists.txt:\n  ${unmarked}")
  endif()
endfunction()
