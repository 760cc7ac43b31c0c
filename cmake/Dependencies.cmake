# Finds every library the engine uses (all Debian packages; see scripts/setup-deps) and gives
# each one an imported target under the `dep::` prefix, so module CMake files never repeat
# how a library is found.
find_package(PkgConfig REQUIRED)

find_package(glm CONFIG REQUIRED)
add_library(dep::glm INTERFACE IMPORTED)
target_link_libraries(dep::glm INTERFACE glm::glm)
target_compile_definitions(dep::glm INTERFACE GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)

find_package(SDL2 CONFIG REQUIRED)
add_library(dep::sdl2 INTERFACE IMPORTED)
target_link_libraries(dep::sdl2 INTERFACE SDL2::SDL2)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_library(dep::epoxy INTERFACE IMPORTED)
target_link_libraries(dep::epoxy INTERFACE PkgConfig::EPOXY)

find_package(OpenAL REQUIRED)
add_library(dep::openal INTERFACE IMPORTED)
target_link_libraries(dep::openal INTERFACE OpenAL::OpenAL)

# Recast/Detour ship neither a CMake config nor a .pc file on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
find_library(RECAST_LIB Recast REQUIRED)
find_library(DETOUR_LIB Detour REQUIRED)
find_library(DETOURCROWD_LIB DetourCrowd REQUIRED)
add_library(dep::recast INTERFACE IMPORTED)
target_include_directories(dep::recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(dep::recast INTERFACE ${DETOURCROWD_LIB} ${DETOUR_LIB} ${RECAST_LIB})

# Bullet's own CMake config is broken on Debian; its .pc file is not.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(dep::bullet INTERFACE IMPORTED)
target_link_libraries(dep::bullet INTERFACE PkgConfig::BULLET)

find_package(pugixml CONFIG REQUIRED)
add_library(dep::pugixml INTERFACE IMPORTED)
target_link_libraries(dep::pugixml INTERFACE pugixml::pugixml)

find_package(OpenSSL 3 REQUIRED COMPONENTS Crypto)
add_library(dep::crypto INTERFACE IMPORTED)
target_link_libraries(dep::crypto INTERFACE OpenSSL::Crypto)

find_package(Freetype REQUIRED)
add_library(dep::freetype INTERFACE IMPORTED)
target_link_libraries(dep::freetype INTERFACE Freetype::Freetype)

# libstb.so already holds the implementations: never define STB_*_IMPLEMENTATION.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(dep::stb INTERFACE IMPORTED)
target_link_libraries(dep::stb INTERFACE PkgConfig::STB)

if(SWARMLINE_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(SWARMLINE_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
