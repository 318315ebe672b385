# The Debian package of the installation (cpack -G DEB, or the "package"
# target): the "programs" component only, with its dependencies worked out by
# dpkg-shlibdeps from the libraries the programs link.
set(MERCURY_MAINTAINER "Mercury Utilities maintainers <maintainers@users.noreply.c-seed-837668f0.example>")
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${MERCURY_PACKAGE})

# The changelog's entry is dated by the sources.
string(TIMESTAMP MERCURY_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
foreach(file copyright changelog conffiles postinst postrm)
  configure_file(${MERCURY_PACKAGING_DIR}/${file}.in ${MERCURY_GENERATED_DIR}/${file} @ONLY)
endforeach()
foreach(script postinst postrm)
  file(CHMOD ${MERCURY_GENERATED_DIR}/${script} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
install(FILES ${MERCURY_GENERATED_DIR}/copyright DESTINATION ${doc_dir} COMPONENT programs)
install(FILES ${MERCURY_PACKAGING_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${MERCURY_PACKAGE} COMPONENT programs)
# Debian wants the changelog compressed, without a time stamp in the archive.
add_custom_command(OUTPUT ${MERCURY_GENERATED_DIR}/changelog.gz
  COMMAND gzip -n -9 --keep --force ${MERCURY_GENERATED_DIR}/changelog
  DEPENDS ${MERCURY_GENERATED_DIR}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${MERCURY_GENERATED_DIR}/changelog.gz)
install(FILES ${MERCURY_GENERATED_DIR}/changelog.gz DESTINATION ${doc_dir} COMPONENT programs)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${MERCURY_PACKAGE})
set(CPACK_PACKAGE_VENDOR "Mercury Utilities developers")
set(CPACK_PACKAGE_CONTACT ${MERCURY_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL programs)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME ${MERCURY_PACKAGE})
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "raw data viewer, calculator and set-up editor for mercury analysers
Three desktop utilities that accompany a family of mercury-analysis
instruments: Traceread shows the raw data recordings in a chart and prints
them; Dosimix computes the humidified gas flow and its mercury concentrations
for the mercury chloride aspiration system; Rigsheet edits the instrument
set-up file of the installation, behind a login set with rigsheet-passwd.")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the linked libraries do not name: adduser, for the operators' group
# made by postinst. The X11 platform plugin is part of libqt6gui6, the SVG
# icon engine of libqt6svg6, which the programs link; Wayland sessions want
# Qt's Wayland plugin, and menus the icon theme the icons are installed in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${MERCURY_GENERATED_DIR}/conffiles ${MERCURY_GENERATED_DIR}/postinst
    ${MERCURY_GENERATED_DIR}/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The archive's times are the sources' date, whoever runs cpack and when.
file(CONFIGURE OUTPUT ${MERCURY_GENERATED_DIR}/CPackSourceDate.cmake
     CONTENT "set(ENV{SOURCE_DATE_EPOCH} ${MERCURY_SOURCE_DATE_EPOCH})\n")
set(CPACK_PROJECT_CONFIG_FILE ${MERCURY_GENERATED_DIR}/CPackSourceDate.cmake)
include(CPack)
