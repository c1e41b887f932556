# Included by app/CMakeLists.txt for the browser build. The page: the game linked as brackwell.js + brackwell.wasm + brackwell.data, beside our own
# index.html, the web app manifest, the icon and the service worker, all written to BRACKWELL_WEB_OUTPUT.
set(BRACKWELL_WEB_OUTPUT "${PROJECT_BINARY_DIR}/site" CACHE PATH "Where the web build writes the page")
file(MAKE_DIRECTORY ${BRACKWELL_WEB_OUTPUT})

# What the game loads first, staged without what the browser does not need at once (the oblique fonts, the
# desktop icon, and the 2x and 3x art sets, which would more than double the first download: the page
# publishes them apart, in art/, and fetches the one the screen needs after the menu shows); the settings
# point the score posts at the page's own server.
set(WEB_DATA ${PROJECT_BINARY_DIR}/web-data)
set(WEB_DATA_STAMP ${PROJECT_BINARY_DIR}/web-data.stamp)
file(GLOB_RECURSE DATA_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)
add_custom_command(
  OUTPUT ${WEB_DATA_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WEB_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_DATA}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/atlas ${WEB_DATA}/atlas
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/images ${WEB_DATA}/images
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/particles ${WEB_DATA}/particles
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data/sounds ${WEB_DATA}/sounds
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/data/fonts/DejaVuSans.ttf
          ${PROJECT_SOURCE_DIR}/data/fonts/DejaVuSans-Bold.ttf ${PROJECT_SOURCE_DIR}/data/fonts/LICENSE-DejaVu.txt
          ${WEB_DATA}/fonts
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/settings.json ${WEB_DATA}/settings.json
  COMMAND ${CMAKE_COMMAND} -E touch ${WEB_DATA_STAMP}
  DEPENDS ${DATA_FILES} ${CMAKE_CURRENT_LIST_DIR}/settings.json
  COMMENT "Staging the web build's data")
add_custom_target(brackwell_web_data DEPENDS ${WEB_DATA_STAMP})
add_dependencies(brackwell brackwell_web_data)

set_target_properties(brackwell PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${BRACKWELL_WEB_OUTPUT}
                                           LINK_DEPENDS "${WEB_DATA_STAMP};${CMAKE_CURRENT_LIST_DIR}/runtime-functions.json;${PROJECT_SOURCE_DIR}/platform/web/WebStorage.js")
target_link_options(brackwell PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sFETCH=1
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  -sMIN_WEBGL_VERSION=2
  -sMAX_WEBGL_VERSION=2
  "SHELL:-sEXPORTED_FUNCTIONS=_main,_brackwell_inspect,_brackwell_stop,_brackwell_foreground_changed"
  # The saves' owner and IndexedDB's failures, in the module's scope (beside FS and IDBFS).
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/platform/web/WebStorage.js"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=ccall"
  # SDL's audio needs two runtime functions it does not pull in itself, or Mix_OpenAudio fails in the page
  # (kept in a file: their names start with a dollar sign, which no shell leaves alone).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_LIST_DIR}/runtime-functions.json
  "SHELL:--preload-file ${WEB_DATA}@/data")

# The page around the game, written on every build (it is quick) so that a change to the page alone lands.
add_custom_target(brackwell_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_CURRENT_LIST_DIR} -DOUTPUT=${BRACKWELL_WEB_OUTPUT}
          -DICON=${PROJECT_SOURCE_DIR}/data/icon -DDATA=${PROJECT_SOURCE_DIR}/data
          -P ${CMAKE_CURRENT_LIST_DIR}/Publish.cmake
  DEPENDS brackwell
  COMMENT "Writing the page to ${BRACKWELL_WEB_OUTPUT}")

# The browser test's probe of the HTTP client on its own (tests/web/FetchProbe.cpp).
add_executable(brackwell_fetch_probe ${PROJECT_SOURCE_DIR}/tests/web/FetchProbe.cpp)
brackwell_target_options(brackwell_fetch_probe)
target_link_libraries(brackwell_fetch_probe PRIVATE brackwell_platform)
set_target_properties(brackwell_fetch_probe PROPERTIES SUFFIX ".js"
                                                       RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fetch-probe)
target_link_options(brackwell_fetch_probe PRIVATE -sENVIRONMENT=web -sFETCH=1 -sALLOW_MEMORY_GROWTH=1)
