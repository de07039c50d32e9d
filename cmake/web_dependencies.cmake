# The browser build's libraries, built for WebAssembly by scripts/setup-web.sh into
# build-web/deps/prefix/, as imported targets under the names the desktop build finds them by, so
# that the targets in src/ link the same names on both.
set(FABLEWICK_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/prefix" CACHE PATH
  "The WebAssembly libraries (scripts/setup-web.sh)")
if(NOT EXISTS "${FABLEWICK_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly libraries in ${FABLEWICK_WEB_DEPS}: run scripts/setup-web.sh first")
endif()

function(fablewick_web_library target file)
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    IMPORTED_LOCATION "${FABLEWICK_WEB_DEPS}/lib/${file}"
    INTERFACE_INCLUDE_DIRECTORIES "${FABLEWICK_WEB_DEPS}/include;${FABLEWICK_WEB_DEPS}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${ARGN}"
    # -I, not -isystem: emscripten's own (older) SDL headers are on its system path and would win.
    IMPORTED_NO_SYSTEM TRUE SYSTEM FALSE)
endfunction()

fablewick_web_library(PkgConfig::SDL2 libSDL2.a)
fablewick_web_library(PkgConfig::SDL2_IMAGE libSDL2_image.a PkgConfig::SDL2)
fablewick_web_library(fablewick_freetype libfreetype.a)
fablewick_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a PkgConfig::SDL2 fablewick_freetype)
fablewick_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a PkgConfig::SDL2)
fablewick_web_library(PkgConfig::PLIST libplist-2.0.a)
fablewick_web_library(SQLite::SQLite3 libsqlite3.a)
# One thread in the browser: nothing to link.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
