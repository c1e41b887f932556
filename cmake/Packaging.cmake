# `cpack -G DEB` in a build directory makes brackwell_<version>_<arch>.deb from the install rules.
set(CPACK_PACKAGE_NAME brackwell)
set(CPACK_PACKAGE_VENDOR Tollerby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Captain Brackwell: an endless flight through a pirate sky")
set(CPACK_PACKAGE_DESCRIPTION
    "Steer the captain through a six-layer pirate sky with the mouse, the arrow keys or a gamepad; eat food for coins, drink coffee for speed and gather ten diamonds a day for the daily mission.")
set(CPACK_PACKAGE_CONTACT "Tollerby <games@tollerby.invalid>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY brackwell)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The run-time libraries come from the executable's own links (dpkg-shlibdeps), so the list cannot drift
# from what is linked; SQLiteCpp is linked statically and brings in only libsqlite3.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
