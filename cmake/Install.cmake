# Installation on Linux: each program in a folder of its own under
# <prefix>/lib/mercury-utilities, since each finds its files beside itself
# (the viewer's RawData, the editor's swb.ini); commands on the PATH are links
# to them; the editor's login lives in /etc (LoginLocation). Only the programs
# are installed, as component "programs": nothing made for tests, benchmarks
# or the demo (the example Key.ini aside).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  return()
endif()

# Installed like distribution software: /usr, with /etc and /var beside it.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Installation prefix" FORCE)
endif()
include(GNUInstallDirs)

set(MERCURY_PACKAGE mercury-utilities)
set(MERCURY_APP_ID_PREFIX org.mercuryutilities)
set(MERCURY_PROGRAMS_DIR lib/${MERCURY_PACKAGE})
set(MERCURY_PROGRAMS_FULL_DIR ${CMAKE_INSTALL_PREFIX}/${MERCURY_PROGRAMS_DIR})
set(MERCURY_CONFIG_DIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/${MERCURY_PACKAGE})
set(MERCURY_DATA_DIR ${CMAKE_INSTALL_FULL_LOCALSTATEDIR}/lib/${MERCURY_PACKAGE})
set(MERCURY_RAWDATA_DIR ${MERCURY_DATA_DIR}/RawData)
# The editor's working folder: its menu entry starts it here, where Key.ini lives.
set(MERCURY_SITE_DIR ${MERCURY_DATA_DIR}/site)
# The operators: members may write recordings and set-up files and read the login.
set(MERCURY_GROUP mercury-operators)
set(MERCURY_LOGIN_FILE ${MERCURY_CONFIG_DIR}/login.ini)
# A first set-up file for the site folder, copied there when it has none.
set(MERCURY_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/${MERCURY_PACKAGE})
set(MERCURY_EXAMPLE_SETUP_FILE ${CMAKE_INSTALL_FULL_DATADIR}/${MERCURY_PACKAGE}/Key.ini)
set(MERCURY_RECORDING_MIME_TYPE text/x-mercury-recording)
set(MERCURY_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging/linux)
set(MERCURY_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)

# install_link(<link> <target>): a symbolic link, <link> relative to the
# prefix (and DESTDIR), <target> as the link will hold it.
function(install_link link target)
  install(CODE "
    set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${link}\")
    get_filename_component(folder \"\${link}\" DIRECTORY)
    file(MAKE_DIRECTORY \"\${folder}\")
    message(STATUS \"Installing: \${link} -> ${target}\")
    file(CREATE_LINK \"${target}\" \"\${link}\" SYMBOLIC)"
    COMPONENT programs)
endfunction()

# The programs, and their commands on the PATH. The links are relative: both
# ends are under the prefix.
foreach(program traceread dosimix rigsheet rigsheet-passwd)
  if(program STREQUAL "rigsheet-passwd")
    set(folder rigsheet) # the editor's tool, installed with it
  else()
    set(folder ${program})
  endif()
  install(TARGETS ${program} RUNTIME DESTINATION ${MERCURY_PROGRAMS_DIR}/${folder} COMPONENT programs)
  install_link(${CMAKE_INSTALL_BINDIR}/${program} ../${MERCURY_PROGRAMS_DIR}/${folder}/${program})
endforeach()
# A stripped installation (cpack, cmake --install --strip) also loses the
# compiler's notes, as Debian's packages do.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program traceread/traceread dosimix/dosimix rigsheet/rigsheet rigsheet/rigsheet-passwd)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MERCURY_PROGRAMS_DIR}/\${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()"
  COMPONENT programs)

# The editor reads its login from /etc once installed, and rigsheet-passwd
# writes it there for the operators' group.
target_compile_definitions(rigsheet_core PRIVATE
  RIGSHEET_INSTALLED_PROGRAM_FOLDER="${MERCURY_PROGRAMS_FULL_DIR}/rigsheet"
  RIGSHEET_INSTALLED_LOGIN_FILE="${MERCURY_LOGIN_FILE}"
  RIGSHEET_OPERATORS_GROUP="${MERCURY_GROUP}")

# A manual page for each command, made from its --help and --version, with
# the sections help2man cannot know (FILES, SEE ALSO) from packaging/linux/man.
find_program(HELP2MAN help2man REQUIRED)
set(traceread_summary "raw data viewer of the mercury analysers")
set(dosimix_summary "concentration calculator of the mercury chloride aspiration system")
set(rigsheet_summary "instrument set-up editor of the mercury analysers")
set(rigsheet-passwd_summary "set the login of the instrument set-up editor")
set(manual_pages)
foreach(program traceread dosimix rigsheet rigsheet-passwd)
  set(page ${MERCURY_GENERATED_DIR}/man/${program}.1)
  set(sections ${MERCURY_GENERATED_DIR}/man/${program}.h2m)
  configure_file(${MERCURY_PACKAGING_DIR}/man/${program}.h2m.in ${sections} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MERCURY_GENERATED_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${MERCURY_SOURCE_DATE_EPOCH}
            ${HELP2MAN} --no-info --section 1 --name ${${program}_summary} --include ${sections}
            --output ${page} $<TARGET_FILE:${program}>
    COMMAND gzip -n -9 --force ${page}
    DEPENDS ${program} ${sections}
    VERBATIM)
  list(APPEND manual_pages ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${manual_pages})

# Files beside the programs are links into /etc and /var, where configuration
# and data belong and survive upgrades: swb.ini is a configuration file of the
# package; RawData is filled by the acquisition software. The package's
# scripts give RawData and site to the operators' group and put the first
# Key.ini in place.
install(FILES ${PROJECT_SOURCE_DIR}/rigsheet/demo/swb.ini DESTINATION ${MERCURY_CONFIG_DIR} COMPONENT programs)
install_link(${MERCURY_PROGRAMS_DIR}/rigsheet/swb.ini ${MERCURY_CONFIG_DIR}/swb.ini)
install(DIRECTORY DESTINATION ${MERCURY_RAWDATA_DIR} COMPONENT programs)
install_link(${MERCURY_PROGRAMS_DIR}/traceread/RawData ${MERCURY_RAWDATA_DIR})
install(DIRECTORY DESTINATION ${MERCURY_SITE_DIR} COMPONENT programs)
install(FILES ${PROJECT_SOURCE_DIR}/rigsheet/demo/Key.ini DESTINATION ${MERCURY_SHARE_DIR} COMPONENT programs)

# Menu entries, AppStream metadata and icons: the SVG drawing in the hicolor
# theme and PNG sizes rendered from it for menus that want bitmaps.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(icon_sizes 16 22 24 32 48 64 128 256)
set(traceread_icon ${PROJECT_SOURCE_DIR}/traceread/ui/icons/traceread.svg)
set(dosimix_icon ${PROJECT_SOURCE_DIR}/dosimix/ui/icons/dosimix.svg)
set(rigsheet_icon ${PROJECT_SOURCE_DIR}/rigsheet/ui/icons/rigsheet.svg)
set(rendered_icons)
foreach(program traceread dosimix rigsheet)
  set(id ${MERCURY_APP_ID_PREFIX}.${program})
  set(svg ${${program}_icon})
  configure_file(${MERCURY_PACKAGING_DIR}/${id}.desktop.in ${MERCURY_GENERATED_DIR}/${id}.desktop @ONLY)
  install(FILES ${MERCURY_GENERATED_DIR}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
          COMPONENT programs)
  configure_file(${MERCURY_PACKAGING_DIR}/${id}.metainfo.xml.in ${MERCURY_GENERATED_DIR}/${id}.metainfo.xml @ONLY)
  install(FILES ${MERCURY_GENERATED_DIR}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          COMPONENT programs)
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${id}.svg
          COMPONENT programs)
  foreach(size ${icon_sizes})
    set(png ${MERCURY_GENERATED_DIR}/icons/${size}x${size}/${id}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${MERCURY_GENERATED_DIR}/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${svg}
      DEPENDS ${svg}
      VERBATIM)
    list(APPEND rendered_icons ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT programs)
  endforeach()
endforeach()
add_custom_target(rendered_icons ALL DEPENDS ${rendered_icons})

# Recordings: a file type known by its content and its .rec name, opened with
# the viewer (its menu entry names the type), shown with the list's file icon.
configure_file(${MERCURY_PACKAGING_DIR}/mercury-utilities.mime.xml.in
               ${MERCURY_GENERATED_DIR}/${MERCURY_PACKAGE}.xml @ONLY)
install(FILES ${MERCURY_GENERATED_DIR}/${MERCURY_PACKAGE}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        COMPONENT programs)
string(REPLACE "/" "-" recording_icon ${MERCURY_RECORDING_MIME_TYPE})
install(FILES ${PROJECT_SOURCE_DIR}/traceread/ui/icons/raw-data-file.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes RENAME ${recording_icon}.svg
        COMPONENT programs)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

if(BUILD_TESTING)
  add_gtest(installed_program_tests SOURCES ${PROJECT_SOURCE_DIR}/packaging/tests/InstalledProgramTest.cpp
            LIBS Qt6::Core)
  target_compile_definitions(installed_program_tests PRIVATE
    PROJECT_VERSION="${PROJECT_VERSION}"
    TRACEREAD_PATH="$<TARGET_FILE:traceread>" DOSIMIX_PATH="$<TARGET_FILE:dosimix>"
    RIGSHEET_PATH="$<TARGET_FILE:rigsheet>" RIGSHEET_PASSWD_PATH="$<TARGET_FILE:rigsheet-passwd>")
  add_dependencies(installed_program_tests traceread dosimix rigsheet rigsheet-passwd)
endif()
