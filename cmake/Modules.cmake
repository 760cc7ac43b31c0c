# Helpers that every engine and game module uses, so each folder's CMakeLists.txt is a list of
# sources and dependencies and nothing else.

# Warnings in our own code only; library headers come in as SYSTEM. They are errors only when
# SWARMLINE_WERROR is on (the project's scripts and CI switch it on; other builds never fail on a
# warning a newer or older compiler invents).
add_library(swarmline_warnings INTERFACE)
target_compile_options(swarmline_warnings INTERFACE -Wall -Wextra -Wno-missing-field-initializers)
if(SWARMLINE_WERROR)
  target_compile_options(swarmline_warnings INTERFACE -Werror)
  # GCC 12 warns of overlapping copies inside std::string's operator+ at -O3 (a known false
  # positive of its -Wrestrict); it stays a warning so Release builds pass with -Werror too.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
    target_compile_options(swarmline_warnings INTERFACE -Wno-error=restrict)
  endif()
endif()

# swarmline_module(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose headers are included as "engine/<sub>/X.h" or "game/<sub>/X.h".
function(swarmline_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} swarmline_warnings)
endfunction()

# swarmline_test(<target> SOURCES ... DEPS ...)
# One GoogleTest program, registered with CTest test by test.
function(swarmline_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main swarmline_warnings)
  target_compile_definitions(${target} PRIVATE SWARMLINE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
endfunction()

# swarmline_bench(<target> SOURCES ... DEPS ...)
function(swarmline_bench target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main swarmline_warnings)
endfunction()

# Adds every listed subfolder that has a CMakeLists.txt, so subsystems can land one at a time.
# SWARMLINE_SKIP_DIRS (a list of paths relative to the repository root, e.g. "tests/engine/nav")
# leaves folders out of a build tree, for working on one subsystem while another is half-written.
set(SWARMLINE_SKIP_DIRS "" CACHE STRING "Folders (relative to the repository root) to leave out")
function(swarmline_add_subdirs)
  foreach(dir ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(rel IN_LIST SWARMLINE_SKIP_DIRS)
      continue()
    endif()
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
