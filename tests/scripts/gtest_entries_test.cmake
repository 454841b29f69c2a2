# How cmake/gtest_entries.cmake reads tests from sources and decides whether a filter runs
# them: a table of filters and names with what GoogleTest's --gtest_filter does with them,
# and a scratch source with each way a test can be written.
#
#   cmake -P tests/scripts/gtest_entries_test.cmake
#
# Needs CMake only. Under a second.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/gtest_entries.cmake)

set(failures 0)
macro(fail text)
  message("gtest_entries_test: ${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

# check_case(CASE OPEN): CASE is FILTER|NAME|RUNS (1 or 0); NAME is a test's whole name, or
# with OPEN the start of a parameterised test's names, "Prefix/Suite.Test/".
macro(check_case case open)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 filter)
  list(GET parts 1 name)
  list(GET parts 2 expected)
  if(${open})
    _ff_filter_runs_open("${filter}" "${name}" runs)
  else()
    _ff_filter_regexes("${filter}" positive negative)
    set(runs FALSE)
    if(name MATCHES "${positive}" AND NOT name MATCHES "${negative}")
      set(runs TRUE)
    endif()
  endif()
  if(runs)
    set(runs 1)
  else()
    set(runs 0)
  endif()
  if(NOT runs EQUAL expected)
    fail("--gtest_filter=${filter} on ${name}: runs ${runs}, not ${expected}")
  endif()
endmacro()

# FILTER | NAME | RUNS (1 or 0): plain tests, their whole name known.
set(plain_cases
  "Colour*|Colour.AColourChanged|1"
  "Colour*|Col.AColourChanged|0"
  "Measure.StartUpTime|Measure.StartUpTime|1"
  "Measure.StartUpTime|Measure.IdleCpuTime|0"
  "Measure.StartUpTime|MeasureXStartUpTime|0"
  "Measure.Start?pTime|Measure.StartUpTime|1"
  "Measure.Start?Time|Measure.StartUpTime|0"
  "Navigation*:-NavigationKeys*|NavigationTest.ReproductionOfTxt2|1"
  "Navigation*:-NavigationKeys*|NavigationKeysTest.EnterMovesNoFocus|0"
  "FocusRules*:FocusChange*|FocusChangeNested.X|1"
  "A*:B*-B.x|B.x|0"
  "A*:B*-B.x|B.y|1"
  "-Orphan*|Orphan.X|0"
  "-Orphan*|Other.X|1"
  "*TraceLine*|FailureInjection.TraceLineOutOfMemory|1"
  "*ApplicationObjects*|ApplicationObjectsRun.X|1")
# FILTER | START | RUNS: parameterised tests, "Prefix/Suite.Test/" and an instance name not
# known; run when every instance surely runs.
set(open_cases
  "*/Faults.*|Descriptions/Faults.EndInTheBox/|1"
  "*|P/S.T/|1"
  "NavigationTable*|NavigationTable/NavigationOutcomeTest.Row/|1"
  "Navigation*:-NavigationKeys*|Navigation/NavigationPassOverTest.U/|1"
  "Navigation*:-*Hidden|Navigation/NavigationPassOverTest.U/|0"
  "P/S.T/Hidden|P/S.T/|0"
  "P/S.T/*|P/S.T/|1"
  "Q*|P/S.T/|0"
  "*PublishedFields*|EachField/PublishedFields.X/|1"
  "*-*/S.*|P/S.T/|0")
foreach(case IN LISTS plain_cases)
  check_case("${case}" FALSE)
endforeach()
foreach(case IN LISTS open_cases)
  check_case("${case}" TRUE)
endforeach()

# Each way a test is written, or is not one.
string(RANDOM LENGTH 8 scratch_name)
if(DEFINED ENV{TMPDIR})
  set(scratch "$ENV{TMPDIR}/gtest_entries_test_${scratch_name}.cpp")
else()
  set(scratch "/tmp/gtest_entries_test_${scratch_name}.cpp")
endif()
file(WRITE "${scratch}" "// TEST(InAComment, NotATest)
TEST(Plain, First) {}
TEST_F(Fixture,
       Second) {}
namespace {
    TEST(Indented, Third) {}
}
MY_TEST(Other, NotATest) {}
TEST(DISABLED_Suite, Left) {}
TEST(Suite, DISABLED_Left) {}
TEST_P(Param, Fourth) {}
INSTANTIATE_TEST_SUITE_P(
    Prefix, Param, testing::Values(1));
INSTANTIATE_TEST_SUITE_P(Again, Param, testing::Values(2));
TEST_P(Loose, NeverInstantiated) {}
")
_ff_tests_in_files("${scratch}" names open loose)
file(REMOVE "${scratch}")
foreach(what IN ITEMS names open loose)
  list(SORT ${what})
  list(JOIN ${what} " " ${what})
endforeach()
set(expected_names "Fixture.Second Indented.Third Plain.First")
set(expected_open "Again/Param.Fourth/ Prefix/Param.Fourth/")
set(expected_loose "Loose")
foreach(what IN ITEMS names open loose)
  if(NOT "${${what}}" STREQUAL "${expected_${what}}")
    fail("tests read (${what}): '${${what}}', not '${expected_${what}}'")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "gtest_entries_test: ${failures} failed")
endif()
message(STATUS "gtest_entries_test: every filter case and every way of writing a test read as GoogleTest does")
