# Strict warnings on our own targets only; third-party headers come in as SYSTEM. The presets and CI make
# them errors; a plain build (as packagers make it) only shows them, since a compiler's false positive at
# its own optimisation level must not stop a package from building.
option(BRACKWELL_WERROR "Treat warnings as errors (the presets switch it on)" OFF)
function(brackwell_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BRACKWELL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # The game is held to -Werror by g++; clang's extra warnings in the fuzz build are shown, not fatal.
  if(BRACKWELL_FUZZ)
    target_compile_options(${target} PRIVATE -Wno-error)
  endif()
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# g++'s undefined-behaviour set leaves out a float too large for the int it is cast to; clang's has it.
if(BRACKWELL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Every library is instrumented for coverage; only the fuzz targets link libFuzzer's main.
if(BRACKWELL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
