# Settings of the web build (Emscripten), read by the top-level CMakeLists.txt in place of the
# host's packages: nlohmann-json is header-only and taken from the host's include folder; the
# browser's Intl stands in for ICU (engine/CMakeLists.txt); GoogleTest, ICU and SDL are not built for the web.
set(CHOSEONG_WITH_SDL OFF CACHE BOOL "Build the desktop backend" FORCE)
set(CHOSEONG_BENCH OFF CACHE BOOL "Build the benchmarks" FORCE)
set(BUILD_TESTING OFF CACHE BOOL "Build the tests" FORCE)

# The engine's error containment catches exceptions, so they must be real ones: WebAssembly's own
# (every browser since 2022), not the JavaScript form, which sends every call that may throw out
# through JavaScript and back (two million such calls before the menu's first frame).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# The floating-point std::from_chars and std::to_chars its libc++ lacks.
add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-include;${CMAKE_CURRENT_LIST_DIR}/charconv_float.h>")
# Debian's clang 14 reads the coroutines of <experimental/coroutine> and warns that it will stop.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Debian installs it under the system include folder, outside the Emscripten sysroot.
find_path(CHOSEONG_HOST_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include /usr/local/include
  NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH)
if(NOT CHOSEONG_HOST_JSON_INCLUDE)
  message(FATAL_ERROR "nlohmann/json.hpp not found on the host: install nlohmann-json3-dev")
endif()
# Only the nlohmann folder is put on the include path: the host's other headers must never
# shadow the Emscripten system headers.
set(CHOSEONG_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${CHOSEONG_HOST_HEADERS})
if(NOT EXISTS ${CHOSEONG_HOST_HEADERS}/nlohmann)
  file(CREATE_LINK ${CHOSEONG_HOST_JSON_INCLUDE}/nlohmann ${CHOSEONG_HOST_HEADERS}/nlohmann SYMBOLIC)
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${CHOSEONG_HOST_HEADERS})
