# `cmake --install build --prefix P`: the game in P/bin (P/games when P is /usr, as a system's
# games are kept, and so in the package), its assets and default settings in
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

# Where the executable goes is decided when installing, from the prefix: the game finds its
# data from its own place (../share/brimble), so either works.
install(CODE [[
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    set(BRIMBLE_BINARY_DESTINATION games)
  else()
    set(BRIMBLE_BINARY_DESTINATION bin)
  endif()
]])
install(TARGETS brimble RUNTIME DESTINATION "\${BRIMBLE_BINARY_DESTINATION}")
install(DIRECTORY ${BRIMBLE_ASSET_DIR}/ DESTINATION ${BRIMBLE_DATA_DIR}/assets)
install(FILES config/links.json DESTINATION ${BRIMBLE_DATA_DIR}/config)
install(FILES ${BRIMBLE_LEVEL_FILES} DESTINATION ${BRIMBLE_DATA_DIR}/levels)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${BRIMBLE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${BRIMBLE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The manual page and the changelog go compressed, as a desktop's manual and packages keep them.
foreach(page brimble.6 changelog)
  if(page STREQUAL "changelog")
    set(source ${CMAKE_CURRENT_SOURCE_DIR}/data/changelog)
  else()
    set(source ${CMAKE_BINARY_DIR}/desktop/${page})
  endif()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/desktop/${page}.gz
    COMMAND gzip -9nc ${source} > ${CMAKE_BINARY_DIR}/desktop/${page}.gz
    DEPENDS ${source} VERBATIM)
  list(APPEND BRIMBLE_COMPRESSED_PAGES ${CMAKE_BINARY_DIR}/desktop/${page}.gz)
endforeach()
add_custom_target(brimble_pages ALL DEPENDS ${BRIMBLE_COMPRESSED_PAGES})
install(FILES ${CMAKE_BINARY_DIR}/desktop/brimble.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/desktop/changelog.gz data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/brimble)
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
set(CPACK_PACKAGE_DESCRIPTION "Drag the waiting piece, let it drop, and build a stack that holds
above the red line through the count-down. Fifteen levels bring blue
squares that vanish in pairs, turning bars, sweeping blocks and bombs.
.
Played with the mouse, the keys or a gamepad, in a window or full
screen. A headless mode runs the same game on a virtual clock from a
script, for tests and bots, and every session can be recorded and
replayed exactly.")
set(CPACK_STRIP_FILES ON)  # the package ships the game without its debugging symbols
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the libraries' packages, from the executable
# The font the game draws its text in, and the sound library it opens when it first plays.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libsdl2-mixer-2.0-0")
# The window's title bar and close button on Wayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo")
include(CPack)
