# The zip a Windows user unpacks and runs: the three programs, stripped, the worked variants
# for the lab, a README written for Windows users and the license. ./package makes it
# (cpack over these install rules); the ctest entry package_zip unpacks the zip into a fresh
# folder and runs each program from there.

# The version is the version record's (app/ForceFocus.rc), so the zip's name and what
# Explorer's file properties show can never disagree.
file(STRINGS "${PROJECT_SOURCE_DIR}/app/ForceFocus.rc" _ff_file_version REGEX "^[ \t]*FILEVERSION[ \t]")
if(NOT _ff_file_version MATCHES "FILEVERSION[ \t]+([0-9]+),([0-9]+),([0-9]+),([0-9]+)")
  message(FATAL_ERROR "packaging: no FILEVERSION a,b,c,d line in app/ForceFocus.rc")
endif()
set(FF_PACKAGE_VERSION "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
unset(_ff_file_version)

# Text files go in with CRLF line ends: the Notepad of Windows 7 (the oldest system the
# programs are built for, _WIN32_WINNT) shows a file with bare LF ends as one long line.
# The reader takes either end, and the entry runs the lab on these very copies.
set(_ff_package_text "${CMAKE_BINARY_DIR}/package-text")
function(_ff_crlf_copy source destination)
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
  file(READ "${source}" text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE "${destination}" "${text}")
endfunction()
file(GLOB _ff_variants CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/docs/variants/*.form")
set(_ff_packaged_variants "")
foreach(_ff_variant IN LISTS _ff_variants)
  get_filename_component(_ff_name "${_ff_variant}" NAME)
  _ff_crlf_copy("${_ff_variant}" "${_ff_package_text}/variants/${_ff_name}")
  list(APPEND _ff_packaged_variants "${_ff_package_text}/variants/${_ff_name}")
endforeach()
_ff_crlf_copy("${PROJECT_SOURCE_DIR}/packaging/README.txt" "${_ff_package_text}/README.txt")
_ff_crlf_copy("${PROJECT_SOURCE_DIR}/LICENSE" "${_ff_package_text}/LICENSE.txt")

# The programs as ./run and ./check build and test them (build/windows), stripped of their
# symbol tables when installed with --strip, as cpack does (CPACK_STRIP_FILES): about 650
# KB each instead of 1.5 MB.
install(TARGETS ForceFocus ForceFocusMended ForceFocusLab RUNTIME DESTINATION .)
install(FILES "${_ff_package_text}/README.txt" "${_ff_package_text}/LICENSE.txt" DESTINATION .)
install(FILES ${_ff_packaged_variants} DESTINATION variants)
unset(_ff_variants)
unset(_ff_packaged_variants)
unset(_ff_package_text)

# Installing needs only the three programs, which ./package builds: not the tests and the
# benchmark that "all" holds (minutes of build for files the zip does not carry).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ForceFocus)
set(CPACK_PACKAGE_VENDOR ForceFocus)
set(CPACK_PACKAGE_VERSION "${FF_PACKAGE_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "A window that refuses a focus request, step by step")
set(CPACK_PACKAGE_FILE_NAME "ForceFocus-${FF_PACKAGE_VERSION}-win64")
# Everything unpacks into one folder named as the zip, not loose among the user's downloads.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
# ForceFocus-<version>-win64.zip.sha256 beside the zip, for whoever passes it on.
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}/package")
# include(CPack) adds a source package target too: it must not pack the build folders.
set(CPACK_SOURCE_GENERATOR ZIP)
set(CPACK_SOURCE_IGNORE_FILES "/build/" "/build-" "/[.]git")
include(CPack)
