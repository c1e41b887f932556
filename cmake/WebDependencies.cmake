# The browser build links static WebAssembly libraries built by scripts/build-web.sh from Debian's source
# packages. They are named here as the desktop's packages name them, so the layers link the same targets.
# Emscripten's ports are never used: a port's link flag (-lSDL2_mixer and the like) makes emcc download it,
# so every library is linked by its full path.
set(BRACKWELL_WEB_PREFIX "${PROJECT_SOURCE_DIR}/build/web-deps/current" CACHE PATH
    "Prefix holding the browser build's libraries (made by scripts/build-web.sh)")
set(prefix "${BRACKWELL_WEB_PREFIX}")
if(NOT EXISTS "${prefix}/.complete")
  message(FATAL_ERROR "No web libraries in ${prefix}: run bash scripts/build-web.sh")
endif()

# Exceptions are off by default in emscripten; the game relies on them.
add_compile_options(-fexceptions)
# The desktop's g++ holds the code to -Werror; clang here also flags private fields no code reads, shown
# but not fatal, so that the web build does not stop on a warning the desktop build cannot see.
add_compile_options(-Wno-error=unused-private-field)
add_link_options(-fexceptions)

function(brackwell_web_library target)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;DEPS;DEFINES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes "${prefix}/include")
  foreach(dir ${arg_INCLUDES})
    list(APPEND includes "${prefix}/include/${dir}")
  endforeach()
  set(libs "")
  foreach(lib ${arg_LIBS})
    if(NOT EXISTS "${prefix}/lib/${lib}")
      message(FATAL_ERROR "The web prefix ${prefix} lacks lib/${lib}")
    endif()
    list(APPEND libs "${prefix}/lib/${lib}")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}"
                                             INTERFACE_LINK_LIBRARIES "${libs};${arg_DEPS}"
                                             INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

brackwell_web_library(SDL2::SDL2 LIBS libSDL2.a INCLUDES SDL2)
brackwell_web_library(SDL2_image::SDL2_image LIBS libSDL2_image.a libpng16.a libz.a DEPS SDL2::SDL2)
brackwell_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a libvorbisfile.a libvorbis.a libogg.a
                      DEPS SDL2::SDL2)
brackwell_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a libz.a INCLUDES freetype2 DEPS SDL2::SDL2)
brackwell_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
brackwell_web_library(SQLiteCpp LIBS libSQLiteCpp.a DEPS SQLite::SQLite3)
brackwell_web_library(pugixml::pugixml LIBS libpugixml.a)
brackwell_web_library(nlohmann_json::nlohmann_json)
brackwell_web_library(spdlog::spdlog DEFINES SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
brackwell_web_library(CLI11::CLI11)
# The game hashes its installation id with SHA-1, the only thing it takes from libcrypto: a small SHA-1 of
# our own stands in for the library in the browser.
add_library(OpenSSL::Crypto INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenSSL::Crypto PROPERTIES INTERFACE_LINK_LIBRARIES brackwell_web_sha1)
