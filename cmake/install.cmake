# `cmake --install build --prefix P`: the game in P/bin, its assets and default settings in
# P/share/brimble (found from the executable's own place), and what a desktop needs to
# show it: the desktop entry, the icons in the hicolor theme, the AppStream metadata and
# the manual page. `cpack` (run in the build directory) packs the same into a .deb.
include(GNUInstallDirs)

set(BRIMBLE_APP_ID com.example.brimble)
set(BRIMBLE_RELEASE_DATE 2026-12-23)  # of this version
set(BRIMBLE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/brimble)

configure_file(data/brimble.desktop.in ${CMAKE_BINARY_DIR}/desktop/${BRIMBLE_APP_ID}.desktop @ONLY)
configure_file(data/brimble.metainfo.xml.in ${CMAKE_BINARY_DIR}/desktop/${BRIMBLE_APP_ID}.metainfo.xml @ONLY)
configure_file(data/brimble.6.in ${CMAKE_BINARY_DIR}/desktop/brimble.6 @ONLY)

install(TARGETS brimble RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${BRIMBLE_ASSET_DIR}/ DESTINATION ${BRIMBLE_DATA_DIR}/assets)
install(FILES config/links.json DESTINATION ${BRIMBLE_DATA_DIR}/config)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${BRIMBLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${BRIMBLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/desktop/brimble.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The artwork generator draws the icon at 256 pixels and its "@2x" twin at 512.
install(FILES ${BRIMBLE_ASSET_DIR}/desktop/icon.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
        RENAME ${BRIMBLE_APP_ID}.png)
install(FILES ${BRIMBLE_ASSET_DIR}/desktop/icon@2x.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps
        RENAME ${BRIMBLE_APP_ID}.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimble)
set(CPACK_PACKAGE_VENDOR Tindlecote)
set(CPACK_PACKAGE_CONTACT "Brimble developers <brimble@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "physics tower-stacking game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, from the executable
# The font the game draws its text in, and the sound library it opens when it first plays.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0")
include(CPack)
