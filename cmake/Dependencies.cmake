# Third-party libraries: Debian packages only (scripts/setup installs them). Nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(HTTPLIB IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
# The window tests drive the X server themselves (pointer, focus, window manager requests).
pkg_check_modules(XTEST IMPORTED_TARGET x11 xtst)

if(PUZZLE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(PUZZLE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
