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

# The engine's include root: a folder holding only links to the engine's public headers (every
# engine/**/*.h outside a detail/ folder), so engine code cannot name a game/ or tests/ header and
# nothing outside a library can reach its detail/ headers. Made again at every configure.
set(SWARMLINE_ENGINE_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include-roots/engine)
file(GLOB_RECURSE swarmline_engine_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}
     ${PROJECT_SOURCE_DIR}/engine/*.h)
list(FILTER swarmline_engine_headers EXCLUDE REGEX "/detail/")
file(GLOB_RECURSE swarmline_linked_headers LIST_DIRECTORIES false RELATIVE ${SWARMLINE_ENGINE_INCLUDE_ROOT}
     ${SWARMLINE_ENGINE_INCLUDE_ROOT}/*)
foreach(header ${swarmline_linked_headers})
  if(NOT header IN_LIST swarmline_engine_headers)
    file(REMOVE ${SWARMLINE_ENGINE_INCLUDE_ROOT}/${header})
  endif()
endforeach()
foreach(header ${swarmline_engine_headers})
  if(NOT IS_SYMLINK ${SWARMLINE_ENGINE_INCLUDE_ROOT}/${header})
    get_filename_component(folder ${SWARMLINE_ENGINE_INCLUDE_ROOT}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${header} ${SWARMLINE_ENGINE_INCLUDE_ROOT}/${header} SYMBOLIC)
  endif()
endforeach()

# swarmline_module(<target> SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
# A static library whose headers are included as "engine/<sub>/X.h" or "game/<sub>/X.h". An engine
# library (engine_*) sees only the engine's include root, and its own folder privately (for its
# "detail/X.h" headers); other libraries see the repository root.
function(swarmline_module target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${target} STATIC ${ARG_SOURCES})
  if(target MATCHES "^engine_")
    target_include_directories(${target} PUBLIC ${SWARMLINE_ENGINE_INCLUDE_ROOT} PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  else()
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS} swarmline_warnings)
endfunction()

# swarmline_test(<target> SOURCES ... DEPS ...)
# One GoogleTest program, registered with CTest test by test.
function(swarmline_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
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
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main swarmline_warnings)
endfunction()

# Adds every listed subfolder; a listed folder without a CMakeLists.txt stops the configure (a
# subsystem is never left out of the build by accident).
# SWARMLINE_SKIP_DIRS (a list of paths relative to the repository root, e.g. "tests/engine/nav")
# leaves folders out of a build tree, for working on one subsystem while another is half-written.
set(SWARMLINE_SKIP_DIRS "" CACHE STRING "Folders (relative to the repository root) to leave out")
function(swarmline_add_subdirs)
  foreach(dir ${ARGN})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    if(rel IN_LIST SWARMLINE_SKIP_DIRS)
      continue()
    endif()
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      message(FATAL_ERROR "${rel} is listed as a subfolder to build but has no CMakeLists.txt "
                          "(add one, take it off the list, or put it in SWARMLINE_SKIP_DIRS)")
    endif()
    add_subdirectory(${dir})
  endforeach()
endfunction()
