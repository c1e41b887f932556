# Writes the page beside the linked game: index.html, the manifest, the icon, the service worker (its cache
# named after the build's own files, so a new build replaces the old cache), and a .gz copy of the binary
# files (the reference server compresses text itself).
foreach(file index.html manifest.webmanifest)
  file(COPY_FILE ${SOURCE}/${file} ${OUTPUT}/${file} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${ICON}/brackwell-256.png ${OUTPUT}/icon-256.png ONLY_IF_DIFFERENT)
file(COPY_FILE ${ICON}/brackwell.svg ${OUTPUT}/icon.svg ONLY_IF_DIFFERENT)

set(build_id "")
foreach(file index.html manifest.webmanifest brackwell.js brackwell.wasm brackwell.data)
  file(SHA256 ${OUTPUT}/${file} hash)
  string(APPEND build_id ${hash})
endforeach()
string(SHA256 build_id "${build_id}")
string(SUBSTRING ${build_id} 0 16 BUILD_ID)
configure_file(${SOURCE}/sw.js ${OUTPUT}/sw.js @ONLY)

find_program(GZIP gzip REQUIRED)
foreach(file brackwell.wasm brackwell.data)
  execute_process(COMMAND ${GZIP} -9 -n -k -f ${OUTPUT}/${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "cannot compress ${OUTPUT}/${file}")
  endif()
endforeach()
