# The browser build's libraries: SDL2, Bullet and Recast/Detour built for the web from
# Debian's source packages, and the header-only ones copied from the system's packages,
# all in the prefix tools/setup-web fills (TOSSFALL_WEB_PREFIX). Emscripten brings GL.
set(TOSSFALL_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH
    "Where tools/setup-web installed the libraries built for the web")
if(NOT EXISTS "${TOSSFALL_WEB_PREFIX}/.built-v1")
  message(FATAL_ERROR "No web libraries in ${TOSSFALL_WEB_PREFIX}: run tools/setup-web first")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${TOSSFALL_WEB_PREFIX}")

# Emscripten's sysroot has an SDL2 config of its own that asks for the downloading port.
find_package(SDL2 CONFIG REQUIRED PATHS "${TOSSFALL_WEB_PREFIX}/lib/cmake/SDL2"
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

find_package(PkgConfig REQUIRED)
set(ENV{PKG_CONFIG_LIBDIR} "${TOSSFALL_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd DetourTileCache)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()

set(_web_include "${TOSSFALL_WEB_PREFIX}/include")
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_web_include}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web_include}")
# No libfmt for the web: the header-only form.
add_library(fmt::fmt INTERFACE IMPORTED)
set_target_properties(fmt::fmt PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_web_include}"
  INTERFACE_COMPILE_DEFINITIONS FMT_HEADER_ONLY)
# Debian's libstb.so carries the implementations; here one source compiles them.
add_library(tossfall_web_stb STATIC "${CMAKE_CURRENT_LIST_DIR}/web/StbImplementations.c")
target_include_directories(tossfall_web_stb PUBLIC "${_web_include}/stb")
add_library(stb::stb ALIAS tossfall_web_stb)
