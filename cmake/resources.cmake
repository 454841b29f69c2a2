# Windows resources of the program: icon, application manifest, version record with the
# time of the last build from changed sources, and the window description (one per
# program variant).
#
# This file doubles as the script that writes the build stamp header (`cmake -P`), run by
# the stamp command below.
if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT FF_STAMP_HEADER)
    message(FATAL_ERROR "FF_STAMP_HEADER (the header to write) is not set")
  endif()
  # Local time of the build; SOURCE_DATE_EPOCH, when set, pins it for reproducible builds.
  string(TIMESTAMP _ff_now "%Y-%m-%d %H:%M:%S")
  file(WRITE "${FF_STAMP_HEADER}.tmp"
       "// Written when an input of the program changes; do not edit.\n#define FF_BUILD_STAMP \"${_ff_now}\"\n")
  file(RENAME "${FF_STAMP_HEADER}.tmp" "${FF_STAMP_HEADER}")
  return()
endif()

get_filename_component(FF_ROOT_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(FF_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set(FF_BUILD_STAMP_HEADER "${FF_GENERATED_DIR}/build_stamp.h")
file(MAKE_DIRECTORY "${FF_GENERATED_DIR}")

# The icon is a committed file (app/ForceFocus.ico), so that a build needs no Python; it is
# drawn by scripts/make_icon.py, and ./check confirms the two still agree.
set(_ff_app_rc "${FF_ROOT_DIR}/app/ForceFocus.rc")
set(_ff_app_files "${FF_ROOT_DIR}/app/ForceFocus.ico" "${FF_ROOT_DIR}/app/ForceFocus.manifest")

# "Last Compile" is the time the program was last built from changed inputs: the stamp is
# written again only when one of them changes. The libraries stand for every source and
# header of the framework and the window: any change to those rebuilds one of them. A
# stamp written on every build would relink every program on every build.
add_custom_command(
  OUTPUT "${FF_BUILD_STAMP_HEADER}"
  COMMAND "${CMAKE_COMMAND}" "-DFF_STAMP_HEADER=${FF_BUILD_STAMP_HEADER}" -P "${CMAKE_CURRENT_LIST_FILE}"
  DEPENDS ffwindow ffframework ffcore
          "${FF_ROOT_DIR}/app/main.cpp" "${FF_ROOT_DIR}/window/Unit2.form" "${_ff_app_rc}" ${_ff_app_files}
  COMMENT "Stamping the version record (an input of the program changed)"
  VERBATIM)

# The shared resources are compiled once and linked into every program variant.
add_library(ff_app_resources OBJECT "${_ff_app_rc}" "${FF_BUILD_STAMP_HEADER}")
target_include_directories(ff_app_resources PRIVATE "${FF_GENERATED_DIR}" "${FF_ROOT_DIR}/app")
set_source_files_properties("${_ff_app_rc}" PROPERTIES OBJECT_DEPENDS
  "${FF_BUILD_STAMP_HEADER};${_ff_app_files}")
unset(_ff_app_rc)
unset(_ff_app_files)

set(FF_APP_RESOURCES $<TARGET_OBJECTS:ff_app_resources>)

# Adds the window description `file` to `target` as the RCDATA resource TFORM2.
function(ff_add_description_resource target file)
  get_filename_component(file "${file}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT EXISTS "${file}")
    message(FATAL_ERROR "ff_add_description_resource(${target}): no file ${file}")
  endif()
  # A string in a resource script takes C escapes and doubles quotes.
  string(REPLACE "\\" "\\\\" rc_path "${file}")
  string(REPLACE "\"" "\"\"" rc_path "${rc_path}")
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/ff_description/${target}.rc")
  file(CONFIGURE OUTPUT "${rc}"
       CONTENT "// Generated for ${target}; do not edit.\nTFORM2 RCDATA \"@rc_path@\"\n" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  # windres reads the file itself, so no dependency scanner sees it.
  set_source_files_properties("${rc}" TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${file}")
endfunction()
