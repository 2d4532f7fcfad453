# Installing: the game directory as it was built under share/, a command on
# PATH that starts the launcher there, and a desktop entry that opens it in a
# terminal.
include(GNUInstallDirs)

set(GRILLI_INSTALL_NAME ossin-grillikoju)
set(GRILLI_INSTALL_GAME_DIR ${CMAKE_INSTALL_DATADIR}/${GRILLI_INSTALL_NAME})

# Everything the game ships lies in the game directory, and nothing else.
install(DIRECTORY ${GRILLI_GAME_DIR}/ DESTINATION ${GRILLI_INSTALL_GAME_DIR}
        USE_SOURCE_PERMISSIONS)

# The command finds the game directory relative to itself, so the installed
# tree can be moved as a whole.
file(RELATIVE_PATH GRILLI_BIN_TO_GAME /${CMAKE_INSTALL_BINDIR} /${GRILLI_INSTALL_GAME_DIR})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/ossin-grillikoju.sh.in
               ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_INSTALL_NAME} @ONLY)
install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_INSTALL_NAME}
        DESTINATION ${CMAKE_INSTALL_BINDIR})

# The desktop entry names the command by its full path, which is known only
# when installing (cmake --install --prefix may choose another prefix).
set(GRILLI_DESKTOP_FILE ${CMAKE_CURRENT_BINARY_DIR}/${GRILLI_INSTALL_NAME}.desktop)
install(CODE "
  set(GRILLI_COMMAND \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${GRILLI_INSTALL_NAME}\")
  configure_file(\"${CMAKE_CURRENT_SOURCE_DIR}/ossin-grillikoju.desktop.in\"
                 \"${GRILLI_DESKTOP_FILE}\" @ONLY)
")
install(FILES ${GRILLI_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
