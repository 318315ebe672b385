# The same sources build the same programs and package, byte for byte,
# whenever and wherever they are built.
#
# MERCURY_SOURCE_DATE_EPOCH: the time the sources were last changed, for every
# date the build writes (resources, manual pages, changelog, release date,
# package archive): SOURCE_DATE_EPOCH when the caller sets it, otherwise the
# time of the last commit, otherwise that of CMakeLists.txt.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(MERCURY_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
                  OUTPUT_VARIABLE MERCURY_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_failed ERROR_QUIET)
  if(git_failed OR NOT MERCURY_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    file(TIMESTAMP ${PROJECT_SOURCE_DIR}/CMakeLists.txt MERCURY_SOURCE_DATE_EPOCH "%s" UTC)
  endif()
  # string(TIMESTAMP) below reads it from here.
  set(ENV{SOURCE_DATE_EPOCH} ${MERCURY_SOURCE_DATE_EPOCH})
endif()
string(TIMESTAMP MERCURY_SOURCE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP MERCURY_SOURCE_YEAR "%Y" UTC)
if(MERCURY_SOURCE_YEAR GREATER 2026)
  set(MERCURY_COPYRIGHT_YEARS 2026-${MERCURY_SOURCE_YEAR})
else()
  set(MERCURY_COPYRIGHT_YEARS 2026)
endif()
message(STATUS "Source date: ${MERCURY_SOURCE_DATE} (${MERCURY_SOURCE_DATE_EPOCH})")

# No build folder's or source folder's path in what is compiled.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=.)

# Resources record their files' times (those of the checkout) unless rcc is
# given the source date.
if(CMAKE_HOST_UNIX AND TARGET Qt6::rcc)
  get_target_property(real_rcc Qt6::rcc IMPORTED_LOCATION)
  if(NOT real_rcc)
    get_target_property(real_rcc Qt6::rcc LOCATION)
  endif()
  set(MERCURY_RCC ${PROJECT_BINARY_DIR}/rcc-at-source-date)
  file(CONFIGURE OUTPUT ${MERCURY_RCC}
       CONTENT "#!/bin/sh\nSOURCE_DATE_EPOCH=${MERCURY_SOURCE_DATE_EPOCH} exec '${real_rcc}' \"$@\"\n")
  file(CHMOD ${MERCURY_RCC} FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                             WORLD_READ WORLD_EXECUTE)
endif()
