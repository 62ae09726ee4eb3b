# Installing the game as a desktop program: the executable, its content, an icon, a desktop
# entry, AppStream metadata and a man page; `cpack` makes a Debian package of it.
include(GNUInstallDirs)

set(PONDHOP_APP_ID "example.pondhop.Pondhop" CACHE STRING
    "Reverse-DNS id of the desktop entry, the icon and the AppStream component")
set(PONDHOP_HOMEPAGE "https://pondhop.example" CACHE STRING
    "Home page named in the AppStream metadata (its screenshots lie under /screens/)")

set(pondhop_pkg ${PROJECT_SOURCE_DIR}/packaging/linux)
set(pondhop_gen ${PROJECT_BINARY_DIR}/packaging)

install(TARGETS pondhop RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS $<TARGET_FILE:devserver> DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME pondhop-devserver)
install(FILES ${PROJECT_SOURCE_DIR}/tools/devserver/devserver.json
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/devserver)
# The level solutions are test input, not content the game reads.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pondhop
        PATTERN Solutions EXCLUDE)

configure_file(${pondhop_pkg}/pondhop.desktop.in ${pondhop_gen}/${PONDHOP_APP_ID}.desktop @ONLY)
configure_file(${pondhop_pkg}/pondhop.metainfo.xml.in
               ${pondhop_gen}/${PONDHOP_APP_ID}.metainfo.xml @ONLY)
install(FILES ${pondhop_gen}/${PONDHOP_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${pondhop_gen}/${PONDHOP_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: its SVG, and PNG sizes rasterised from it at build time.
set(pondhop_icon_sizes 32 48 64 128 256)
set(pondhop_icon_pngs)
foreach(size ${pondhop_icon_sizes})
    list(APPEND pondhop_icon_pngs ${pondhop_gen}/icons/${size}x${size}/apps/${PONDHOP_APP_ID}.png)
endforeach()
add_custom_command(OUTPUT ${pondhop_icon_pngs}
    COMMAND pondhop_icon ${pondhop_pkg}/pondhop.svg ${pondhop_gen}/icons ${PONDHOP_APP_ID}
            ${pondhop_icon_sizes}
    DEPENDS pondhop_icon ${pondhop_pkg}/pondhop.svg
    COMMENT "Rasterising the desktop icon")
add_custom_target(pondhop_icons ALL DEPENDS ${pondhop_icon_pngs})
install(FILES ${pondhop_pkg}/pondhop.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${PONDHOP_APP_ID}.svg)
install(DIRECTORY ${pondhop_gen}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The man page is written from the README's table of flags, so the two cannot drift apart.
set(pondhop_man ${pondhop_gen}/pondhop.6)
add_custom_command(OUTPUT ${pondhop_man}
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DOUT=${pondhop_man}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/PondhopManPage.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/PondhopManPage.cmake
    COMMENT "Writing the man page pondhop(6) from the README")
add_custom_target(pondhop_man_page ALL DEPENDS ${pondhop_man})
install(FILES ${pondhop_man} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pondhop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "frog puzzle game: lead every frog into the pond")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Drag a frog and it hops after your finger. Frogs pile up on tree stumps, press buttons "
    "that open and close gates and break cracked floor. Small levels, five languages.\n"
    "Includes pondhop-devserver, the development login and game server.")
set(CPACK_PACKAGE_CONTACT "Pondhop developers <dev@pondhop.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PONDHOP_HOMEPAGE})
# The libraries come from dpkg-shlibdeps; a font is loaded at run time, so no tool can see it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)
include(CPack)
