# `cmake --install` lays the game out as a Linux desktop expects: the program in bin/, its data in
# share/brackwell, the licences in share/doc/brackwell, and the menu entry, AppStream record and icons where
# desktops look for them.
include(GNUInstallDirs)

set(BRACKWELL_APP_ID com.tollerby.brackwell)
set(BRACKWELL_RELEASE_DATE 2026-12-23)
set(BRACKWELL_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/brackwell)

# The installed program finds its data relative to itself, so the tree can be installed under any prefix.
file(RELATIVE_PATH BRACKWELL_DATA_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${BRACKWELL_INSTALL_DATADIR})
target_compile_definitions(brackwell_game PRIVATE BRACKWELL_DATA_FROM_BIN="${BRACKWELL_DATA_FROM_BIN}")

install(TARGETS brackwell RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${BRACKWELL_INSTALL_DATADIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_SOURCE_DIR}/data/fonts/LICENSE-DejaVu.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${BRACKWELL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${BRACKWELL_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/${BRACKWELL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${BRACKWELL_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/data/icon/brackwell-256.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME brackwell.png)
install(FILES ${PROJECT_SOURCE_DIR}/data/icon/brackwell.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The install test installs the build it belongs to.
if(TARGET brackwell_tests_app)
  target_compile_definitions(brackwell_tests_app PRIVATE BRACKWELL_CMAKE_COMMAND="${CMAKE_COMMAND}")
endif()
