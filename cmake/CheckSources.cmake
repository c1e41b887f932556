# Checks on the sources themselves, run as tests:
#   cmake -DROOT=<source dir> -DCHECK=globals -P CheckSources.cmake   no mutable global or static in game/
#   cmake -DROOT=<source dir> -DCHECK=services -P CheckSources.cmake  game/ reads the services from its context
# Each finding is printed as file:line and the check fails.
cmake_policy(SET CMP0007 NEW)

if(CHECK STREQUAL "globals")
  set(what "mutable global or static data in game/ (it belongs in the GameContext)")
elseif(CHECK STREQUAL "services")
  set(what "game/ reads the global services (take them from the GameContext)")
else()
  message(FATAL_ERROR "CHECK must be globals or services")
endif()

# Whether one line of game/ breaks the rule being checked.
function(breaks line result)
  set(found FALSE)
  if(CHECK STREQUAL "globals")
    # Static data (members and locals): a name followed by =, ; or { before any parenthesis.
    if(line MATCHES "^[ \t]*static[ \t]+[^()=]*[]A-Za-z0-9_>][ \t]*(=|;|{)"
       AND NOT line MATCHES "^[ \t]*static[ \t]+(inline[ \t]+)?(constexpr|const)[ \t]")
      set(found TRUE)
    endif()
    # Namespace-scope variables: the code does not indent inside namespaces, so they start the line.
    if(line MATCHES "^[A-Za-z_][A-Za-z0-9_:<>, *&]*[ *&]+[A-Za-z_][A-Za-z0-9_]*(\\[[^]]*\\])?[ \t]*(=.*|{.*})?;$"
       AND NOT line MATCHES "^(const|constexpr|inline[ \t]+constexpr|using|typedef|return|class|struct|enum|namespace|template|friend|extern|static[ \t]+(constexpr|const))[ \t]")
      set(found TRUE)
    endif()
  elseif(line MATCHES "platform::services\\(\\)")
    set(found TRUE)
  endif()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

set(findings "")
file(GLOB_RECURSE sources ${ROOT}/game/*.h ${ROOT}/game/*.cpp)
foreach(file IN LISTS sources)
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    breaks("${line}" found)
    if(found)
      file(RELATIVE_PATH relative ${ROOT} ${file})
      string(REPLACE ";" "" shown "${line}")
      list(APPEND findings "${relative}:${number}: ${shown}")
    endif()
  endforeach()
endforeach()

if(findings)
  list(JOIN findings "\n" text)
  message(FATAL_ERROR "${what}:\n${text}")
endif()
