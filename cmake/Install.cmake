# Installing the game as a desktop program, and its Debian package (cpack -G DEB).
#   bin/updraft, bin/updraft-window (the window build updraft hands window runs to), bin/updraft-save,
#   bin/updraft-testserver
#   share/updraft/                       the designers' data (found from bin/ as ../share/updraft)
#   share/applications/, share/metainfo/ the desktop entry and the AppStream metadata
#   share/icons/hicolor/                 the icon, drawn from the data at build time
#   share/man/man6/updraft.6, share/man/man1/updraft-save.1
#   share/doc/updraft/                   README with its pictures, and the copyright notice
set(UPDRAFT_APP_ID "org.updraft.Updraft")

# The icon: a build step draws it from the data with the engine's own rasteriser. Not when the
# build's programs cannot run here (a cross or browser build).
if(NOT CMAKE_CROSSCOMPILING AND NOT EMSCRIPTEN)
  add_executable(updraft-icons desktop/icons.cpp)
  target_link_libraries(updraft-icons PRIVATE updraft_engine)
  set(iconDir ${CMAKE_BINARY_DIR}/icons)
  set(iconFiles ${iconDir}/hicolor/scalable/apps/${UPDRAFT_APP_ID}.svg)
  foreach(side 16 24 32 48 64 128 256 512)
    list(APPEND iconFiles ${iconDir}/hicolor/${side}x${side}/apps/${UPDRAFT_APP_ID}.png)
  endforeach()
  file(GLOB iconData CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/templates/*.json)
  add_custom_command(OUTPUT ${iconFiles}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${iconDir}
    COMMAND updraft-icons ${CMAKE_SOURCE_DIR}/data ${iconDir} ${UPDRAFT_APP_ID}
    DEPENDS updraft-icons ${iconData}
    COMMENT "Drawing the icon from the data"
    VERBATIM)
  add_custom_target(updraft_icons ALL DEPENDS ${iconFiles})
  install(DIRECTORY ${iconDir}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
endif()

# The desktop files and manual pages carry the version set in project().
set(desktopOut ${CMAKE_BINARY_DIR}/desktop)
configure_file(desktop/${UPDRAFT_APP_ID}.desktop ${desktopOut}/${UPDRAFT_APP_ID}.desktop COPYONLY)
configure_file(desktop/${UPDRAFT_APP_ID}.metainfo.xml.in ${desktopOut}/${UPDRAFT_APP_ID}.metainfo.xml @ONLY)
set(VERSION ${PROJECT_VERSION})
configure_file(desktop/updraft.6 ${desktopOut}/updraft.6 @ONLY)
configure_file(desktop/updraft-save.1 ${desktopOut}/updraft-save.1 @ONLY)

install(TARGETS updraft updraft-window updraft-save updraft-testserver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${UPDRAFT_INSTALL_DATADIR})
install(FILES ${desktopOut}/${UPDRAFT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktopOut}/${UPDRAFT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktopOut}/updraft.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${desktopOut}/updraft-save.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md DESTINATION ${UPDRAFT_INSTALL_DOCDIR})
install(DIRECTORY docs DESTINATION ${UPDRAFT_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.png")
install(FILES COPYING DESTINATION ${UPDRAFT_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_PACKAGE_NAME updraft)
set(CPACK_PACKAGE_VENDOR "The Updraft developers")
set(CPACK_PACKAGE_CONTACT "The Updraft developers <updraft@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "A small glider climbs an endless vertical course; while the mouse button or a finger is
 held, it slides towards it. Dodge the obstacles, collect gold, catch the booster and complete ever
 longer levels. Plays with the mouse, a touch screen, the keyboard or a gamepad.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the font is found at run time, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core | fonts-freefont-ttf | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
