# A compiler cache speeds up rebuilds where one is installed; the build does not need it.
find_program(PUZZLE_CCACHE_PROGRAM ccache)
if(PUZZLE_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_C_COMPILER_LAUNCHER ${PUZZLE_CCACHE_PROGRAM})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${PUZZLE_CCACHE_PROGRAM})
endif()

# Compiler settings shared by every target of the project.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic)
if(PUZZLE_WERROR)
  target_compile_options(project_options INTERFACE -Werror)
endif()

if(PUZZLE_SANITIZE STREQUAL "address-undefined")
  # The indirect-call type check ("function") is left out: with coroutines it makes clang 14 fail to
  # emit code ("Cannot represent a difference across sections").
  set(_san -fsanitize=address,undefined -fno-sanitize=function -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(project_options INTERFACE ${_san})
  target_link_options(project_options INTERFACE ${_san})
  # Every executable of this build reads the tree's LeakSanitizer suppressions (puzzle_executable).
  add_library(sanitizer_defaults OBJECT ${PROJECT_SOURCE_DIR}/cmake/sanitizer_defaults.cpp)
  target_compile_definitions(sanitizer_defaults PRIVATE
                             PUZZLE_LSAN_SUPPRESSIONS="${PROJECT_SOURCE_DIR}/cmake/lsan_suppressions.txt")
elseif(PUZZLE_SANITIZE STREQUAL "fuzz")
  # The fuzz targets' build: every library carries libFuzzer's coverage instrumentation (without its
  # main), with the checks of the CI build; the targets themselves link libFuzzer (fuzz/).
  set(_san -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(project_options INTERFACE ${_san})
  target_link_options(project_options INTERFACE ${_san})
elseif(PUZZLE_SANITIZE STREQUAL "thread")
  set(_san -fsanitize=thread -fno-omit-frame-pointer)
  target_compile_options(project_options INTERFACE ${_san})
  target_link_options(project_options INTERFACE ${_san})
elseif(NOT PUZZLE_SANITIZE STREQUAL "none")
  message(FATAL_ERROR "PUZZLE_SANITIZE must be none, address-undefined, fuzz or thread")
endif()

# puzzle_executable_defaults(<target>): what every executable of the build links besides its own code
# (the sanitizer build's default options).
function(puzzle_executable_defaults target)
  if(TARGET sanitizer_defaults)
    target_link_libraries(${target} PRIVATE sanitizer_defaults)
  endif()
endfunction()

# puzzle_library(<name>): a library made of every source under the calling folder.
function(puzzle_library name)
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARGN)
    list(FILTER _sources EXCLUDE REGEX "${ARGN}")
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC project_options)
endfunction()

# puzzle_tests(<name> LIBS ... [THREADED | WINDOW]): one GoogleTest executable of every source under
# the calling folder. THREADED suites carry the label "threaded" and run again under ThreadSanitizer.
# WINDOW suites carry the label "window" and each of their tests runs on a virtual X display of its
# own (scripts/virtual_display), so they never reach a developer's display and run side by side
# without sharing a pointer or a keyboard focus.
function(puzzle_tests name)
  cmake_parse_arguments(ARG "THREADED;WINDOW" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main project_options)
  puzzle_executable_defaults(${name})
  target_compile_definitions(${name} PRIVATE PUZZLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  set(_labels unit)
  if(ARG_THREADED)
    set(_labels threaded)
  endif()
  set(_properties TIMEOUT 120)
  if(ARG_WINDOW)
    set(_labels window)
    # A whole level played through the X server takes hundreds of pumped frames.
    set(_properties TIMEOUT 300)
    # Started first: they are the longest of the run, and a fresh clone has no timings for ctest.
    list(APPEND _properties COST 100)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/scripts/virtual_display)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${_properties} LABELS "${_labels}")
endfunction()
