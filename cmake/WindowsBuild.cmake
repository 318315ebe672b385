# The Windows build: Qt there has neither Serial Port nor Svg. The COM probe
# then opens ports with the Win32 file API, and the SVG pictures are rendered
# to PNG at build time and embedded instead.
find_package(Qt6 6.4 QUIET OPTIONAL_COMPONENTS SerialPort Svg)
if(NOT TARGET Qt6::Svg)
  add_compile_definitions(WITHOUT_QT_SVG)
endif()
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
# Windows headers: no min/max macros, the wide-character API.
add_compile_definitions(NOMINMAX UNICODE _UNICODE WIN32_LEAN_AND_MEAN)

# drop_sources(<target> <regex>): removes the sources matching <regex> (by
# path) from <target>, for the pieces that only another platform builds.
function(drop_sources target regex)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources EXCLUDE REGEX "${regex}")
  set_property(TARGET ${target} PROPERTY SOURCES ${sources})
endfunction()

# embed_png_pictures(<target> NAME <resource name> PREFIX <resource prefix>
#                    [ICONS <svg...>] [ICON_SIZES <n...>]
#                    [PICTURES <svg...>] [PICTURE_SIZE <w> <h>]):
# renders each icon at every size as <folder>/<stem>-<n>.png and each picture
# at its size as <folder>/<stem>.png (the folder as in the source tree, icons/
# or pictures/), and links them into <target> as the resource <name>.
function(embed_png_pictures target)
  cmake_parse_arguments(ARG "" "NAME;PREFIX" "ICONS;ICON_SIZES;PICTURES;PICTURE_SIZE" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}-png)
  set(entries "")
  set(pngs "")
  foreach(svg ${ARG_ICONS} ${ARG_PICTURES})
    get_filename_component(stem ${svg} NAME_WE)
    get_filename_component(folder ${svg} DIRECTORY)
    get_filename_component(folder ${folder} NAME)
    if(svg IN_LIST ARG_ICONS)
      set(shapes "")
      foreach(side ${ARG_ICON_SIZES})
        list(APPEND shapes "${stem}-${side}.png:${side}:${side}")
      endforeach()
    else()
      list(GET ARG_PICTURE_SIZE 0 w)
      list(GET ARG_PICTURE_SIZE 1 h)
      set(shapes "${stem}.png:${w}:${h}")
    endif()
    foreach(shape ${shapes})
      string(REPLACE ":" ";" shape "${shape}")
      list(GET shape 0 name)
      list(GET shape 1 w)
      list(GET shape 2 h)
      add_custom_command(OUTPUT ${out}/${folder}/${name}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}/${folder}
        COMMAND ${RSVG_CONVERT} -w ${w} -h ${h} -o ${out}/${folder}/${name} ${CMAKE_CURRENT_SOURCE_DIR}/${svg}
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${svg} VERBATIM)
      list(APPEND pngs ${out}/${folder}/${name})
      string(APPEND entries "    <file>${folder}/${name}</file>\n")
    endforeach()
  endforeach()
  file(WRITE ${out}/${ARG_NAME}.qrc.in
       "<RCC>\n  <qresource prefix=\"${ARG_PREFIX}\">\n${entries}  </qresource>\n</RCC>\n")
  configure_file(${out}/${ARG_NAME}.qrc.in ${out}/${ARG_NAME}.qrc COPYONLY)
  add_custom_command(OUTPUT ${out}/qrc_${ARG_NAME}.cpp
    COMMAND Qt6::rcc --name ${ARG_NAME} -o ${out}/qrc_${ARG_NAME}.cpp ${out}/${ARG_NAME}.qrc
    DEPENDS ${pngs} ${out}/${ARG_NAME}.qrc VERBATIM)
  set_source_files_properties(${out}/qrc_${ARG_NAME}.cpp PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${out}/qrc_${ARG_NAME}.cpp)
endfunction()

# windows_program_resources(<target> [CONSOLE] DESCRIPTION <text> ICONS <svg...>):
# makes <target> a GUI program (no console window) unless CONSOLE, and gives
# its .exe its icons (the first is the program's own, named
# IDI_ICON1; further ones follow as IDI_ICON2...), version information from the
# project's version and a manifest (packaging/windows/program.*.in). Each
# icon is rendered from its drawing at the sizes Windows shows (16 to 48 in
# menus, title bars, the task bar and Alt+Tab at each scaling, 64 and 256 in
# Explorer) and put into an .ico with icotool, 256 as PNG.
find_program(ICOTOOL icotool REQUIRED)
enable_language(RC)
function(windows_program_resources target)
  cmake_parse_arguments(ARG "CONSOLE" "DESCRIPTION" "ICONS" ${ARGN})
  if(NOT ARG_CONSOLE)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(RC_PROGRAM ${target})
  set(RC_DESCRIPTION ${ARG_DESCRIPTION})
  set(RC_COMPANY "Mercury Utilities developers")
  set(RC_PRODUCT "Mercury Utilities")
  set(RC_COPYRIGHT "Copyright 2026 Mercury Utilities developers. GNU GPL 3 or later.")
  # Windows versions have four numbers: 1.0 is 1.0.0.0.
  set(parts "")
  foreach(part MAJOR MINOR PATCH TWEAK)
    if(PROJECT_VERSION_${part} STREQUAL "")
      list(APPEND parts 0)
    else()
      list(APPEND parts ${PROJECT_VERSION_${part}})
    endif()
  endforeach()
  list(JOIN parts "," RC_VERSION_COMMAS)
  list(JOIN parts "." RC_VERSION_DOTS)

  set(RC_ICONS "")
  set(icos "")
  set(index 1)
  foreach(svg ${ARG_ICONS})
    get_filename_component(stem ${svg} NAME_WE)
    get_filename_component(svg ${svg} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    set(pngs "")
    foreach(side 16 20 24 32 40 48 64 256)
      set(png ${out}/${stem}-${side}.png)
      add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${out}
        COMMAND ${RSVG_CONVERT} -w ${side} -h ${side} -o ${png} ${svg}
        DEPENDS ${svg} VERBATIM)
      list(APPEND pngs ${png})
    endforeach()
    list(POP_BACK pngs large)
    add_custom_command(OUTPUT ${out}/${stem}.ico
      COMMAND ${ICOTOOL} -c -o ${out}/${stem}.ico ${pngs} -r ${large}
      DEPENDS ${pngs} ${large} VERBATIM)
    list(APPEND icos ${out}/${stem}.ico)
    string(APPEND RC_ICONS "IDI_ICON${index} ICON \"${out}/${stem}.ico\"\n")
    math(EXPR index "${index} + 1")
  endforeach()

  set(RC_MANIFEST ${out}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.manifest.in ${RC_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${out}/${target}.rc @ONLY)
  set_source_files_properties(${out}/${target}.rc PROPERTIES OBJECT_DEPENDS "${icos};${RC_MANIFEST}")
  target_sources(${target} PRIVATE ${out}/${target}.rc ${icos})
endfunction()
