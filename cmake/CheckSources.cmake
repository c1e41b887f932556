# Checks on the sources themselves, run as tests:
#   cmake -DROOT=<source dir> -DCHECK=globals -P CheckSources.cmake   no mutable global or static in game/
# Each finding is printed as file:line and the check fails.
cmake_policy(SET CMP0007 NEW)

set(findings "")

function(scan folder)
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  set(sources ${sources} PARENT_SCOPE)
endfunction()

if(CHECK STREQUAL "globals")
  scan(game)
  foreach(file IN LISTS sources)
    file(STRINGS ${file} lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      set(found FALSE)
      # Static data (members and locals): a name followed by =, ; or { before any parenthesis.
      if(line MATCHES "^[ \t]*static[ \t]+[^()=]*[]A-Za-z0-9_>][ \t]*(=|;|{)"
         AND NOT line MATCHES "^[ \t]*static[ \t]+(inline[ \t]+)?(constexpr|const)[ \t]")
        set(found TRUE)
      endif()
      # Namespace-scope variables: the code does not indent inside namespaces, so they start the line.
      if(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]+[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?[ \t]*(=.*|{.*})?;$"
         AND NOT line MATCHES "^(const|constexpr|using|typedef|return|class|struct|enum|namespace|template|friend|extern|static[ \t]+(constexpr|const))[ \t]")
        set(found TRUE)
      endif()
      if(found)
        file(RELATIVE_PATH relative ${ROOT} ${file})
        string(REPLACE ";" "" shown "${line}")
        list(APPEND findings "${relative}:${number}: ${shown}")
      endif()
    endforeach()
  endforeach()
  set(what "mutable global or static data in game/ (it belongs in the GameContext)")
else()
  message(FATAL_ERROR "CHECK must be globals")
endif()

if(findings)
  list(JOIN findings "\n" text)
  message(FATAL_ERROR "${what}:\n${text}")
endif()
