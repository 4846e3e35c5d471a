# Third-party libraries: Debian packages only (scripts/setup installs them). Nothing is downloaded.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Inflating the image data of PNG files (engine/render/deflate_png_reader).
pkg_check_modules(DEFLATE REQUIRED IMPORTED_TARGET libdeflate)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SDL2 IMPORTED_TARGET sdl2)
# The window tests drive the X server themselves (pointer, focus, window manager requests).
pkg_check_modules(XTEST IMPORTED_TARGET x11 xtst)
# Video decoding (engine/video) and the test clip's encoder (tools/test_clip).
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)

if(PUZZLE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(PUZZLE_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
