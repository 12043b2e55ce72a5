# Shared compile options and helpers of the project.

# Developers' machines share one compiler cache across work trees when ccache
# is there; paths are made relative to the source folder so trees share hits.
find_program(TV_CCACHE ccache)
if(TV_CCACHE AND NOT DEFINED ENV{CI})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 ${TV_CCACHE})
endif()

add_library(tv_options INTERFACE)
target_compile_options(tv_options INTERFACE -Wall -Wextra)
target_include_directories(tv_options INTERFACE ${PROJECT_SOURCE_DIR})

if(TV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TV_FUZZ)
  # Every library carries libFuzzer's coverage, so one tree serves both the
  # tests under the sanitizers and the fuzz targets.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The toolkit under wxWidgets (GTK 3), for the few of its calls wx has no word
# for: PkgConfig::GTK3, made once for the whole project.
macro(tv_find_gtk)
  if(NOT TARGET PkgConfig::GTK3)
    find_package(PkgConfig REQUIRED)
    pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
  endif()
endmacro()

# Adds every sub-folder of the current folder that holds a CMakeLists.txt.
function(tv_add_subfolders)
  file(GLOB _entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _entries)
  foreach(_d IN LISTS _entries)
    if(IS_DIRECTORY ${_d} AND EXISTS ${_d}/CMakeLists.txt)
      add_subdirectory(${_d})
    endif()
  endforeach()
endfunction()

# tv_add_library(name [SOURCES ...] [SEPARATE ...] [LIBS ...])
# A static library of the project; without SOURCES, every .cpp of the folder.
# With TV_UNITY_BUILD its sources are compiled sixteen to a unit, which parses
# the shared headers once per unit, not once per file; SEPARATE names the
# files whose file-local names clash with a neighbour's and compile alone.
function(tv_add_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;SEPARATE" ${ARGN})
  if(NOT A_SOURCES)
    file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT A_SOURCES)
    # A module whose sources have not come yet: an empty interface library.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE tv_options ${A_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${A_SOURCES})
  target_link_libraries(${name} PUBLIC tv_options ${A_LIBS})
  if(TV_UNITY_BUILD)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
    if(A_SEPARATE)
      set_source_files_properties(${A_SEPARATE} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endif()
endfunction()

# The headers every test program parses (GoogleTest, GoogleMock and the
# standard library, and wxWidgets for the GUI tests), precompiled once for the
# whole tree: parsing them was a third of a test's compile. A precompiled
# header holds to the definitions and flags it was made with: the GUI tests'
# header is made in the first folder of GUI tests, under the toolkit's
# definitions that every such folder takes from wxWidgets' use file; every
# test compiles with -pthread, as those on GLib and wx do.
set(TV_TEST_PCH ON CACHE BOOL "Share precompiled headers among the test programs")
function(tv_reuse_test_pch name pch)
  if(NOT TV_TEST_PCH)
    return()
  endif()
  if(NOT TARGET ${pch})
    set(_src ${PROJECT_BINARY_DIR}/${pch}.cpp)
    file(WRITE ${_src} "// The tests' precompiled header is built with this empty unit.\n")
    add_library(${pch} OBJECT ${_src})
    target_link_libraries(${pch} PRIVATE tv_options GTest::gtest GTest::gmock)
    target_compile_options(${pch} PRIVATE -pthread)
    target_precompile_headers(${pch} PRIVATE
      <gtest/gtest.h> <gmock/gmock.h>
      <algorithm> <array> <chrono> <cmath> <cstdint> <cstdio> <cstdlib> <cstring>
      <filesystem> <fstream> <functional> <map> <memory> <optional> <set> <sstream>
      <string> <string_view> <thread> <tuple> <unordered_map> <utility> <vector>
      ${ARGN})
  endif()
  target_compile_options(${name} PRIVATE -pthread)
  target_precompile_headers(${name} REUSE_FROM ${pch})
endfunction()

# tv_add_tests(LIBS ... [GUI | GLIBC_HEAP] [LABELS ...] [ENV NAME=value]
#              [FIXTURES ...] [ELSEWHERE pattern]): one test program per
# *_test.cpp file of the folder, named after the file. Tests labelled "gui"
# each need an X display to themselves. GLIBC_HEAP tests check glibc's own
# allocator: they are built where no sanitizer's allocator stands in for it,
# with the GUI tests. ENV adds one variable to the tests' environment;
# FIXTURES names CTest fixtures the tests need set up first; ELSEWHERE names
# the tests (a gtest filter) that are run by a test of their own, in the
# session they need.
function(tv_add_tests)
  cmake_parse_arguments(A "GUI;GLIBC_HEAP" "ENV;ELSEWHERE" "LIBS;LABELS;FIXTURES" ${ARGN})
  if(A_GLIBC_HEAP)
    if(TV_SANITIZE)
      return()
    endif()
  elseif(NOT A_GUI AND NOT TV_UNIT_TESTS)
    return()
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(_src IN LISTS _tests)
    get_filename_component(_name ${_src} NAME_WE)
    add_executable(${_name} ${_src})
    target_link_libraries(${_name} PRIVATE tv_options ${A_LIBS} GTest::gtest_main GTest::gmock)
    if(A_GUI)
      tv_reuse_test_pch(${_name} tv_gui_test_pch <wx/wx.h>)
    else()
      tv_reuse_test_pch(${_name} tv_test_pch)
    endif()
    set(_labels ${A_LABELS})
    if(A_GUI)
      list(APPEND _labels gui)
    endif()
    set(_props ENVIRONMENT "TV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
    if(A_ENV)
      string(REGEX REPLACE "^([^=]+)=" "\\1=set:" _env "${A_ENV}")
      list(APPEND _props ENVIRONMENT_MODIFICATION "${_env}")
    endif()
    if(A_FIXTURES)
      list(APPEND _props FIXTURES_REQUIRED "${A_FIXTURES}")
    endif()
    if(_labels)
      list(APPEND _props LABELS "${_labels}")
    endif()
    # A GUI test holds an X display of its own while it runs (one of those
    # scripts/test.sh starts, else the current one, one test at a time).
    if(A_GUI)
      set(_launcher ${PROJECT_SOURCE_DIR}/tests/support/on_free_display.sh)
      set_target_properties(${_name} PROPERTIES CROSSCOMPILING_EMULATOR ${_launcher} TEST_LAUNCHER ${_launcher})
    endif()
    set(_filter)
    if(A_ELSEWHERE)
      set(_filter TEST_FILTER "-${A_ELSEWHERE}")
    endif()
    # A loaded machine can take more than the default 5 s to list a GUI
    # program's tests (it loads the whole toolkit first).
    gtest_discover_tests(${_name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 ${_filter} PROPERTIES ${_props})
  endforeach()
endfunction()

# tv_add_fuzzer(name SOURCES ... LIBS ... CORPUS dir)
# The source defines LLVMFuzzerTestOneInput. With TV_FUZZ (clang) it is a
# libFuzzer program; otherwise a replay program that feeds every file of the
# seed corpus to it. Either way the corpus is replayed as a test.
function(tv_add_fuzzer name)
  cmake_parse_arguments(A "" "CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT TV_UNIT_TESTS)
    return()
  endif()
  if(TV_FUZZ)
    add_executable(${name} ${A_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # -runs=0: every corpus file once, no fuzzing.
    add_test(NAME ${name}_corpus COMMAND ${name} -runs=0 ${A_CORPUS})
  else()
    add_executable(${name} ${A_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    add_test(NAME ${name}_corpus COMMAND ${name} ${A_CORPUS})
  endif()
  set_tests_properties(${name}_corpus PROPERTIES LABELS fuzz)
  target_link_libraries(${name} PRIVATE tv_options ${A_LIBS})
  set_property(GLOBAL APPEND PROPERTY TV_FUZZERS "${name}|${A_CORPUS}")
endfunction()
