# Compiler and linker settings of the browser build, included by the top-level CMakeLists.txt
# when configured with emcmake. The libraries the desktop finds on the system are emscripten's
# own here: SDL 1.2 (with SDL_image and SDL_mixer in JavaScript) and WebGL behind the legacy GL
# emulation. There is no zlib, so the browser build saves no screenshots (the page has no
# folder to put them in anyway): F12 neither reads the frame back nor writes a file.
set(SDL_INCLUDE_DIR ${EMSCRIPTEN_SYSROOT}/include/SDL)
set(SDL_IMAGE_INCLUDE_DIRS "")
set(SDL_MIXER_INCLUDE_DIRS "")
set(ZAPRA_WEB_REPLACED_SOURCES ${CMAKE_SOURCE_DIR}/game/PngWriter.cpp ${CMAKE_SOURCE_DIR}/game/Screenshot.cpp)
set(ZAPRA_WEB_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ScreenshotUnavailable.cpp)
