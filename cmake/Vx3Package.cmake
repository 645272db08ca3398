# Installation and the Debian package (scripts/package): the programs, the
# language files under share/vx3, a desktop entry, an icon, AppStream metadata,
# man pages and the package's documents. Dependencies come from the binaries.
include(GNUInstallDirs)

set(VX3_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)
set(VX3_PACKAGE_BUILD ${PROJECT_BINARY_DIR}/packaging)
file(GLOB VX3_LANGUAGE_FILES ${PROJECT_SOURCE_DIR}/lang/*.INI)

configure_file(${VX3_PACKAGING}/vx3.metainfo.xml.in ${VX3_PACKAGE_BUILD}/com.vorantic.vx3.metainfo.xml @ONLY)
configure_file(${VX3_PACKAGING}/changelog ${VX3_PACKAGE_BUILD}/changelog @ONLY)
foreach(page vx3 vx3-cli vx3-sim)
    configure_file(${VX3_PACKAGING}/${page}.1 ${VX3_PACKAGE_BUILD}/${page}.1 @ONLY)
endforeach()

# Man pages and the changelog go compressed, reproducibly (no name or time in the header).
find_program(GZIP gzip REQUIRED)
set(VX3_COMPRESSED)
foreach(file vx3.1 vx3-cli.1 vx3-sim.1 changelog)
    add_custom_command(OUTPUT ${VX3_PACKAGE_BUILD}/${file}.gz
        COMMAND ${GZIP} -9nf -k ${VX3_PACKAGE_BUILD}/${file}
        DEPENDS ${VX3_PACKAGE_BUILD}/${file} VERBATIM)
    list(APPEND VX3_COMPRESSED ${VX3_PACKAGE_BUILD}/${file}.gz)
endforeach()
add_custom_target(vx3_package_docs ALL DEPENDS ${VX3_COMPRESSED})

install(TARGETS vx3 vx3-cli vx3-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${VX3_LANGUAGE_FILES} DESTINATION ${CMAKE_INSTALL_DATADIR}/vx3)
install(FILES ${VX3_PACKAGING}/vx3.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VX3_PACKAGING}/vx3.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${VX3_PACKAGE_BUILD}/com.vorantic.vx3.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${VX3_PACKAGE_BUILD}/vx3.1.gz ${VX3_PACKAGE_BUILD}/vx3-cli.1.gz ${VX3_PACKAGE_BUILD}/vx3-sim.1.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${VX3_PACKAGING}/copyright ${VX3_PACKAGING}/README.Debian ${VX3_PACKAGE_BUILD}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vx3)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vx3)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Vorantic)
set(CPACK_PACKAGE_CONTACT "VX3 developers <vx3@vorantic.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure a VX3 two-door access controller over a serial line")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "VX3 reads the whole configuration of a VX3 access controller (500 user slots
and the controller settings) over a serial line, lets the installer edit it,
writes it back and can reset the controller to its defaults. vx3-cli does the
same site work from scripts; vx3-sim simulates a controller.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # vx3_<version>_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own dialogs (files, printing) in the language the operator picks.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://vorantic.example/vx3)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_OUTPUT_FILE_PREFIX ${PROJECT_BINARY_DIR}/package)
include(CPack)
