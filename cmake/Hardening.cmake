# Debian's hardening flags (dpkg-buildflags with every hardening feature on):
# fortified functions, stack protector, format checks, full RELRO with
# immediate binding; PIE is the compiler's default there. Only optimised
# builds on Linux take them: _FORTIFY_SOURCE needs optimisation and does not
# mix with the sanitizers. The optimisation and debug flags Debian would add
# are left out: the build type sets those.
option(HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT HARDENING OR NOT DPKG_BUILDFLAGS OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING
   OR NOT CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$")
  return()
endif()

function(debian_build_flags variable result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${variable}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*)$")
  set(${result} ${flags} PARENT_SCOPE)
endfunction()

debian_build_flags(CPPFLAGS hardening_preprocessor)
debian_build_flags(CXXFLAGS hardening_compiler)
debian_build_flags(LDFLAGS hardening_linker)
add_compile_options(${hardening_preprocessor} ${hardening_compiler})
add_link_options(${hardening_linker})
string(JOIN " " shown ${hardening_preprocessor} ${hardening_compiler} ${hardening_linker})
message(STATUS "Hardening: ${shown}")
