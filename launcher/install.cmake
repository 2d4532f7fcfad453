# Installing, in two layouts from the same build:
#
# - the default one, for `cmake --install build --prefix DIR`: the game
#   directory as it was built in share/ossin-grillikoju/ and the command in
#   bin/;
# - the Debian one, the install component "deb" that only the package asks
#   for: the programs in lib/games/ossin-grillikoju/ (no machine code under
#   share/), the data in share/games/ossin-grillikoju/ with a link to each
#   file beside the programs, which look for their files in their own
#   directory, the command in games/, and the changelog and copyright in
#   share/doc/ossin-grillikoju/.
#
# Both add the manual page, the desktop entry that opens the game in its
# window, the icons and the AppStream metainfo.
include(GNUInstallDirs)

set(GRILLI_INSTALL_NAME ossin-grillikoju)
set(GRILLI_APPSTREAM_ID org.example.grillikoju)
set(GRILLI_VERSION ${PROJECT_VERSION})

# The manual page, from its scdoc source, compressed as Debian wants it.
find_program(SCDOC_PROGRAM scdoc)
find_program(GZIP_PROGRAM gzip)
set(GRILLI_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_INSTALL_NAME}.6.gz)
if(SCDOC_PROGRAM AND GZIP_PROGRAM)
  add_custom_command(
    OUTPUT ${GRILLI_MAN_PAGE}
    COMMAND sh -c "\"$0\" < \"$1\" > \"$2\"" ${SCDOC_PROGRAM}
            ${CMAKE_CURRENT_SOURCE_DIR}/${GRILLI_INSTALL_NAME}.6.scd
            ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_INSTALL_NAME}.6
    COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP_PROGRAM}
            ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_INSTALL_NAME}.6 ${GRILLI_MAN_PAGE}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${GRILLI_INSTALL_NAME}.6.scd
    COMMENT "Writing the manual page ossin-grillikoju(6)"
    VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${GRILLI_MAN_PAGE})
else()
  message(WARNING "scdoc or gzip not found: no manual page is built or installed")
  set(GRILLI_MAN_PAGE "")
endif()

# The Debian changelog, compressed the same way.
set(GRILLI_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${GRILLI_CHANGELOG}
  COMMAND sh -c "\"$0\" -9n < \"$1\" > \"$2\"" ${GZIP_PROGRAM}
          ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog ${GRILLI_CHANGELOG}
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${GRILLI_CHANGELOG})

# The metainfo's screenshot is the status screen as the build renders it
# (tools/screenshot), published on the home page.
get_filename_component(GRILLI_SCREENSHOT_NAME ${GRILLI_SCREENSHOT} NAME)
set(GRILLI_SCREENSHOT_WIDTH 720)
set(GRILLI_SCREENSHOT_HEIGHT 400)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${GRILLI_INSTALL_NAME}.metainfo.xml.in
               ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_APPSTREAM_ID}.metainfo.xml @ONLY)

# The command's own words in every language of po/, written into it (it is
# made when the build is configured, so the .po files configure it again).
set(command_texts ${CMAKE_CURRENT_BINARY_DIR}/command_texts.sh)
execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/language/make_catalogues.py
                        --shell launcher/${GRILLI_INSTALL_NAME}.sh.in ${GRILLI_PO_DIR}
                        ${command_texts}
                RESULT_VARIABLE texts_made)
if(NOT texts_made EQUAL 0)
  message(FATAL_ERROR "the command's texts could not be made from ${GRILLI_PO_DIR}")
endif()
file(READ ${command_texts} GRILLI_SHELL_TRANSLATIONS)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${GRILLI_PO_FILES}
             ${PROJECT_SOURCE_DIR}/language/make_catalogues.py)

# One layout: the command in `binDir` pointing at the programs in
# `programDir`, and everything for the desktop, in install component
# `component`; further arguments (EXCLUDE_FROM_ALL) go to every rule.
function(grilli_install_layout component binDir programDir)
  set(exclude ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${component})

  # The command finds the programs relative to itself, so an installed tree
  # can be moved as a whole.
  file(RELATIVE_PATH GRILLI_BIN_TO_GAME /${binDir} /${programDir})
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${GRILLI_INSTALL_NAME}.sh.in
                 ${out}/${GRILLI_INSTALL_NAME} @ONLY)
  install(PROGRAMS ${out}/${GRILLI_INSTALL_NAME} DESTINATION ${binDir} COMPONENT ${component}
          ${exclude})

  # The desktop entry names the command by its full path, which is known
  # only when installing (cmake --install --prefix may choose the prefix).
  install(CODE "
    set(GRILLI_COMMAND \"\${CMAKE_INSTALL_PREFIX}/${binDir}/${GRILLI_INSTALL_NAME}\")
    configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/${GRILLI_INSTALL_NAME}.desktop.in\"
                   \"${out}/${GRILLI_INSTALL_NAME}.desktop\" @ONLY)
    " COMPONENT ${component} ${exclude})
  install(FILES ${out}/${GRILLI_INSTALL_NAME}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ${component} ${exclude})
  install(DIRECTORY ${GRILLI_ICON_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
          COMPONENT ${component} ${exclude})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_APPSTREAM_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ${component} ${exclude})
  if(GRILLI_MAN_PAGE)
    install(FILES ${GRILLI_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6
            COMPONENT ${component} ${exclude})
  endif()
endfunction()

# The default layout: the game directory as built.
set(GRILLI_INSTALL_GAME_DIR ${CMAKE_INSTALL_DATADIR}/${GRILLI_INSTALL_NAME})
install(DIRECTORY ${GRILLI_GAME_DIR}/ DESTINATION ${GRILLI_INSTALL_GAME_DIR}
        USE_SOURCE_PERMISSIONS COMPONENT Unspecified)
grilli_install_layout(Unspecified ${CMAKE_INSTALL_BINDIR} ${GRILLI_INSTALL_GAME_DIR})

# The Debian layout. Which built files are programs is known only once they
# are built, so the split happens when installing.
set(GRILLI_DEB_PROGRAM_DIR lib/games/${GRILLI_INSTALL_NAME})
set(GRILLI_DEB_DATA_DIR share/games/${GRILLI_INSTALL_NAME})
find_program(STRIP_PROGRAM NAMES ${CMAKE_STRIP} strip)
install(CODE "
  set(GRILLI_GAME_DIR \"${GRILLI_GAME_DIR}\")
  set(GRILLI_PROGRAM_DIR \"${GRILLI_DEB_PROGRAM_DIR}\")
  set(GRILLI_DATA_DIR \"${GRILLI_DEB_DATA_DIR}\")
  set(GRILLI_LINK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/deb/links\")
  set(GRILLI_STRIP \"${STRIP_PROGRAM}\")
  include(\"${CMAKE_CURRENT_SOURCE_DIR}/install_split_game_dir.cmake\")
  " COMPONENT deb EXCLUDE_FROM_ALL)
grilli_install_layout(deb games ${GRILLI_DEB_PROGRAM_DIR} EXCLUDE_FROM_ALL)
install(FILES ${GRILLI_CHANGELOG} ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${GRILLI_INSTALL_NAME}
        COMPONENT deb EXCLUDE_FROM_ALL)
