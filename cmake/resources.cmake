# Windows resources of the program: icon, application manifest, version record with the
# build time, and the window description (one per program variant).
#
# This file doubles as the script that writes the build stamp header: the stamp target
# below runs it with `cmake -P` on every build.
if(CMAKE_SCRIPT_MODE_FILE)
  if(NOT FF_STAMP_HEADER)
    message(FATAL_ERROR "FF_STAMP_HEADER (the header to write) is not set")
  endif()
  # Local time of the build; SOURCE_DATE_EPOCH, when set, pins it for reproducible builds.
  string(TIMESTAMP _ff_now "%Y-%m-%d %H:%M:%S")
  file(WRITE "${FF_STAMP_HEADER}.tmp"
       "// Written on every build; do not edit.\n#define FF_BUILD_STAMP \"${_ff_now}\"\n")
  file(RENAME "${FF_STAMP_HEADER}.tmp" "${FF_STAMP_HEADER}")
  return()
endif()

get_filename_component(FF_ROOT_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(FF_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set(FF_ICON_FILE "${FF_GENERATED_DIR}/ForceFocus.ico")
set(FF_BUILD_STAMP_HEADER "${FF_GENERATED_DIR}/build_stamp.h")
file(MAKE_DIRECTORY "${FF_GENERATED_DIR}")

# The Debian python3 first: a version manager's shim on PATH only slows each call down.
find_program(FF_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(FF_PYTHON3 NAMES python3 REQUIRED)

add_custom_command(
  OUTPUT "${FF_ICON_FILE}"
  COMMAND "${FF_PYTHON3}" "${FF_ROOT_DIR}/scripts/make_icon.py" "${FF_ICON_FILE}"
  DEPENDS "${FF_ROOT_DIR}/scripts/make_icon.py"
  COMMENT "Drawing the program icon"
  VERBATIM)

# No OUTPUT to compare against, so it runs on every build; the header's new time makes
# the resource script (which includes it) compile again.
add_custom_target(ff_build_stamp
  COMMAND "${CMAKE_COMMAND}" "-DFF_STAMP_HEADER=${FF_BUILD_STAMP_HEADER}"
          -P "${CMAKE_CURRENT_LIST_FILE}"
  BYPRODUCTS "${FF_BUILD_STAMP_HEADER}"
  VERBATIM)

# The shared resources are compiled once and linked into every program variant.
set(_ff_app_rc "${FF_ROOT_DIR}/app/ForceFocus.rc")
add_library(ff_app_resources OBJECT "${_ff_app_rc}" "${FF_ICON_FILE}")
target_include_directories(ff_app_resources PRIVATE "${FF_GENERATED_DIR}" "${FF_ROOT_DIR}/app")
set_source_files_properties("${_ff_app_rc}" PROPERTIES OBJECT_DEPENDS
  "${FF_BUILD_STAMP_HEADER};${FF_ICON_FILE};${FF_ROOT_DIR}/app/ForceFocus.manifest")
add_dependencies(ff_app_resources ff_build_stamp)
unset(_ff_app_rc)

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
