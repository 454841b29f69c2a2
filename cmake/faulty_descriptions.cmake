# The faulty descriptions of the process tests, made at configure time from the real one as
# (line, replacement) pairs, into <build>/faulty_descriptions: the process tests build a
# program of each, and the reader's tests (native and under Wine) read them as text.
# Sets FF_FAULTY_DESCRIPTIONS_DIR and _ff_faulty_definitions (the lines each fault names).
set(FF_REAL_DESCRIPTION "${PROJECT_SOURCE_DIR}/window/Unit2.form")
set(_ff_descriptions "${CMAKE_BINARY_DIR}/faulty_descriptions")
set(FF_FAULTY_DESCRIPTIONS_DIR "${_ff_descriptions}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${FF_REAL_DESCRIPTION}")
file(READ "${FF_REAL_DESCRIPTION}" _ff_text)

# ff_faulty_description(NAME LINE ORIGINAL REPLACEMENT): NAME.form, the real
# description with line LINE replaced. The driver is told the line (FF_LINE_<NAME>), since
# the error must name it. ORIGINAL is what that line holds in the real description: should
# an edit of it move or change the line, configuring stops here instead of making another
# fault than the one meant.
function(ff_faulty_description name line original replacement)
  set(head "")
  set(rest "${_ff_text}")
  foreach(i RANGE 2 ${line})
    string(FIND "${rest}" "\n" newline)
    if(newline LESS 0)
      message(FATAL_ERROR "tests/process: window/Unit2.form has no line ${line} (for ${name})")
    endif()
    math(EXPR newline "${newline} + 1")
    string(SUBSTRING "${rest}" 0 ${newline} part)
    string(APPEND head "${part}")
    string(SUBSTRING "${rest}" ${newline} -1 rest)
  endforeach()
  string(FIND "${rest}" "\n" newline)
  string(SUBSTRING "${rest}" 0 ${newline} current)
  string(SUBSTRING "${rest}" ${newline} -1 tail)
  if(NOT current STREQUAL original)
    message(FATAL_ERROR "tests/process: line ${line} of window/Unit2.form is now '${current}', not "
                        "'${original}': give ${name} the line that holds it now")
  endif()
  file(CONFIGURE OUTPUT "${_ff_descriptions}/${name}.form" CONTENT "${head}${replacement}${tail}" @ONLY)
  string(TOUPPER "${name}" upper)
  set_property(GLOBAL APPEND PROPERTY FF_FAULTY_DEFINITIONS FF_LINE_${upper}=${line})
endfunction()

# The faults: name, line, what the line holds in window/Unit2.form, what it becomes.
ff_faulty_description(wrong_type_string   21 "    Caption = 'the faulty JVcheckbox'"  "    Caption = 12")
ff_faulty_description(missing_reference   27 "        Control = edt2"                 "        Control = edt9")
ff_faulty_description(unknown_class       36 "  object edt1: TEdit"                   "  object edt1: TFoo")
ff_faulty_description(wrong_type_integer  37 "    Left = 32"                          "    Left = 'abc'")
ff_faulty_description(unknown_property    41 "    TabOrder = 0"                       "    Foo = 1")
get_property(_ff_faulty_definitions GLOBAL PROPERTY FF_FAULTY_DEFINITIONS)

# The truncated description is cut from the real one: inside edt2, after its first
# property, so that it is the real text up to the cut.
string(FIND "${_ff_text}" "  object edt2: TEdit\n" _ff_object)
if(_ff_object LESS 0)
  message(FATAL_ERROR "tests/process: window/Unit2.form has no object edt2 to cut the truncated description in")
endif()
string(SUBSTRING "${_ff_text}" ${_ff_object} -1 _ff_tail)
string(FIND "${_ff_tail}" "\n    Top = " _ff_cut)
math(EXPR _ff_cut "${_ff_object} + ${_ff_cut} + 1")
string(SUBSTRING "${_ff_text}" 0 ${_ff_cut} _ff_truncated)
file(CONFIGURE OUTPUT "${_ff_descriptions}/truncated.form" CONTENT "${_ff_truncated}" @ONLY)
string(REGEX MATCHALL "\n" _ff_newlines "${_ff_truncated}")
list(LENGTH _ff_newlines FF_TRUNCATED_LINES)
list(APPEND _ff_faulty_definitions FF_TRUNCATED_LINES=${FF_TRUNCATED_LINES})

