# The browser build of the game (emscripten), included by the top CMakeLists.txt when it is
# configured with scripts/web/configure.sh. It builds the game only (no tests, benchmarks or tools)
# and puts the page into CROSSTOWN_WEB_SITE: index.html, crosstown.js, crosstown.wasm and
# crosstown.data (the assets and fonts the game opens, packed at the paths it opens them by).

set(CROSSTOWN_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page goes")

# A throw must reach its catch (data errors are caught and reported), in the libraries too.
add_compile_options(-fexceptions)
# What this C++ library lacks of C++20 (floating-point from_chars, <coroutine>) comes first in
# every file, so that code written against the standard builds here as it is.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/src/platform/core/StdCompat.h"
                    -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

# The wasm libraries are static only; the engine links them by the names the desktop build uses.
foreach(lib SDL2_image SDL2_ttf SDL2_mixer)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# The assets are packed at /assets; the fonts at the path they have on Debian.
set(CROSSTOWN_ASSET_DIR "/assets")
set(crosstown_web_fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
                        /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set(crosstown_web_page ${CMAKE_SOURCE_DIR}/scripts/web/page)

# Links the game's program as the page's script and copies the page beside it.
function(crosstown_browser_page target)
  set(assets ${CMAKE_SOURCE_DIR}/assets)
  # ccall: a browser check asks the game questions (platform/engine/BrowserProbe.h); FS: and
  # sets up the player's files.
  set(options -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sENVIRONMENT=web -lidbfs.js
              -sEXPORTED_RUNTIME_METHODS=ccall,FS
              "SHELL:--pre-js ${crosstown_web_page}/runtime.js"
              "SHELL:--preload-file ${assets}@/assets"
              # The sprites' drawing scripts are not the game's data.
              "SHELL:--exclude-file ${assets}/sprites/src")
  foreach(font ${crosstown_web_fonts})
    list(APPEND options "SHELL:--preload-file ${font}@${font}")
  endforeach()
  target_link_options(${target} PRIVATE ${options})
  # The package is rebuilt when an asset changes (new files join at the next configure).
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${assets}/*.json ${assets}/*.svg ${assets}/*.png)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CROSSTOWN_WEB_SITE}
    LINK_DEPENDS "${crosstown_web_page}/runtime.js;${asset_files};${crosstown_web_fonts}")
  configure_file(${crosstown_web_page}/index.html ${CROSSTOWN_WEB_SITE}/index.html COPYONLY)
  # The loading screen shows the game's logo.
  configure_file(${assets}/sprites/ui/logo.svg ${CROSSTOWN_WEB_SITE}/logo.svg COPYONLY)
endfunction()
