# Installing the game as a desktop program: the executable, its content, an icon, a desktop
# entry, AppStream metadata and a man page; `cpack` makes two Debian packages of it, the
# player's (component game) and the development server's (component devserver), so that a
# player's machine carries neither the server nor its development key.
include(GNUInstallDirs)

set(PONDHOP_APP_ID "example.pondhop.Pondhop" CACHE STRING
    "Reverse-DNS id of the desktop entry, the icon and the AppStream component")
set(PONDHOP_HOMEPAGE "https://pondhop.example" CACHE STRING
    "Home page named in the AppStream metadata (its screenshots lie under /screens/)")

set(pondhop_pkg ${PROJECT_SOURCE_DIR}/packaging/linux)
set(pondhop_gen ${PROJECT_BINARY_DIR}/packaging)
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)
set(pondhop_devserver_config ${CMAKE_INSTALL_DATADIR}/pondhop-devserver/devserver.json)

install(TARGETS pondhop RUNTIME DESTINATION ${PONDHOP_INSTALL_GAMESDIR})
# The level solutions are test input, not content the game reads.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/pondhop
        PATTERN Solutions EXCLUDE)

install(PROGRAMS $<TARGET_FILE:devserver> DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME pondhop-devserver COMPONENT devserver)
# install(TARGETS) strips when asked (cpack, cmake --install --strip); a renamed program
# needs telling.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\"
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/pondhop-devserver\"
        COMMAND_ERROR_IS_FATAL ANY)
endif()" COMPONENT devserver)
install(FILES ${PROJECT_SOURCE_DIR}/tools/devserver/devserver.json
        DESTINATION ${CMAKE_INSTALL_DATADIR}/pondhop-devserver COMPONENT devserver)

# Each package's copyright and changelog, as Debian keeps them (the changelog compressed and
# without a time stamp, so that two builds give the same file).
set(pondhop_changelog ${pondhop_gen}/changelog.gz)
add_custom_command(OUTPUT ${pondhop_changelog}
    COMMAND ${CMAKE_COMMAND} -E copy ${pondhop_pkg}/changelog ${pondhop_gen}/changelog
    COMMAND gzip -9nf ${pondhop_gen}/changelog
    DEPENDS ${pondhop_pkg}/changelog
    COMMENT "Compressing the package changelog")
add_custom_target(pondhop_changelog ALL DEPENDS ${pondhop_changelog})
foreach(component game devserver)
    set(package pondhop)
    if(component STREQUAL devserver)
        set(package pondhop-devserver)
    endif()
    install(FILES ${pondhop_pkg}/copyright ${pondhop_changelog}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endforeach()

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

# The man pages are written from the README's table of flags and from the server's --help, so
# that neither can drift from the program; Debian keeps them compressed.
set(pondhop_man ${pondhop_gen}/pondhop.6)
add_custom_command(OUTPUT ${pondhop_man}.gz
    COMMAND ${CMAKE_COMMAND} -DREADME=${PROJECT_SOURCE_DIR}/README.md -DOUT=${pondhop_man}
            -DVERSION=${PROJECT_VERSION} -P ${PROJECT_SOURCE_DIR}/cmake/PondhopManPage.cmake
    COMMAND gzip -9nf ${pondhop_man}
    DEPENDS ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/cmake/PondhopManPage.cmake
    COMMENT "Writing the man page pondhop(6) from the README")
set(devserver_man ${pondhop_gen}/pondhop-devserver.1)
add_custom_command(OUTPUT ${devserver_man}.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:devserver> -DOUT=${devserver_man}
            -DVERSION=${PROJECT_VERSION} -DCONFIG=/usr/${pondhop_devserver_config}
            -P ${PROJECT_SOURCE_DIR}/cmake/PondhopDevserverManPage.cmake
    COMMAND gzip -9nf ${devserver_man}
    DEPENDS devserver ${PROJECT_SOURCE_DIR}/cmake/PondhopDevserverManPage.cmake
    COMMENT "Writing the man page pondhop-devserver(1) from its --help")
add_custom_target(pondhop_man_page ALL DEPENDS ${pondhop_man}.gz ${devserver_man}.gz)
install(FILES ${pondhop_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${devserver_man}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT devserver)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game devserver)
set(CPACK_PACKAGE_NAME pondhop)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Pondhop developers <dev@pondhop.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PONDHOP_HOMEPAGE})
# The libraries come from dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/packages)

# Each description: its summary line, then lines of at most 80 characters.
set(CPACK_DEBIAN_GAME_PACKAGE_NAME pondhop)
set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
string(CONCAT CPACK_DEBIAN_GAME_DESCRIPTION
    "frog puzzle game: lead every frog into the pond\n"
    "Drag a frog and it hops after your finger. Frogs pile up on tree stumps, press\n"
    "buttons that open and close gates and break cracked floor. Small levels, five\n"
    "languages.")
# A font is loaded at run time, so no tool can see it.
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_GAME_PACKAGE_RECOMMENDS "xdg-utils")

set(CPACK_DEBIAN_DEVSERVER_PACKAGE_NAME pondhop-devserver)
set(CPACK_DEBIAN_DEVSERVER_PACKAGE_SECTION devel)
string(CONCAT CPACK_DEBIAN_DEVSERVER_DESCRIPTION
    "development login, game and report server for Pondhop\n"
    "The login server, the WebSocket game server and the report endpoint of Pondhop\n"
    "on one loopback port, with ways to refuse or delay logins, close connections\n"
    "and send broken frames. For development and tests only: it comes with the\n"
    "development key.")
include(CPack)
