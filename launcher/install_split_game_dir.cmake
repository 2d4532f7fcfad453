# Run when installing: the built game directory split the Debian way. The
# programs (ELF files) go to GRILLI_PROGRAM_DIR, stripped; everything else
# goes to GRILLI_DATA_DIR, and a relative link to it beside the programs,
# since each program makes its own directory its current one and finds its
# files there.
#
# In: GRILLI_GAME_DIR (the built one), GRILLI_PROGRAM_DIR and GRILLI_DATA_DIR
# (relative to the prefix), GRILLI_LINK_DIR (a scratch directory of the
# build for the links), GRILLI_STRIP (the strip program).
set(programDest "${CMAKE_INSTALL_PREFIX}/${GRILLI_PROGRAM_DIR}")
set(dataDest "${CMAKE_INSTALL_PREFIX}/${GRILLI_DATA_DIR}")
file(RELATIVE_PATH programsToData "/${GRILLI_PROGRAM_DIR}" "/${GRILLI_DATA_DIR}")
file(REMOVE_RECURSE "${GRILLI_LINK_DIR}")
file(MAKE_DIRECTORY "${GRILLI_LINK_DIR}")

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${GRILLI_GAME_DIR}" "${GRILLI_GAME_DIR}/*")
list(SORT entries)
set(programs "")
set(data "")
foreach(entry IN LISTS entries)
  set(path "${GRILLI_GAME_DIR}/${entry}")
  set(magic "")
  if(NOT IS_DIRECTORY "${path}")
    file(READ "${path}" magic LIMIT 4 HEX)
  endif()
  if(magic STREQUAL "7f454c46")
    list(APPEND programs "${path}")
  else()
    list(APPEND data "${path}")
    file(CREATE_LINK "${programsToData}/${entry}" "${GRILLI_LINK_DIR}/${entry}" SYMBOLIC)
  endif()
endforeach()
if(NOT programs)
  message(FATAL_ERROR "no programs in ${GRILLI_GAME_DIR}: build before installing")
endif()

file(INSTALL DESTINATION "${programDest}" TYPE PROGRAM FILES ${programs})
foreach(program IN LISTS programs)
  get_filename_component(name "${program}" NAME)
  set(installed "$ENV{DESTDIR}${programDest}/${name}")
  execute_process(COMMAND "${GRILLI_STRIP}" --strip-unneeded --remove-section=.comment
                          --remove-section=.note "${installed}"
                  RESULT_VARIABLE stripped)
  if(NOT stripped EQUAL 0)
    message(FATAL_ERROR "cannot strip ${installed}")
  endif()
endforeach()

foreach(entry IN LISTS data)
  if(IS_DIRECTORY "${entry}")
    file(INSTALL DESTINATION "${dataDest}" TYPE DIRECTORY FILES "${entry}")
  else()
    file(INSTALL DESTINATION "${dataDest}" TYPE FILE FILES "${entry}")
  endif()
endforeach()
file(GLOB links "${GRILLI_LINK_DIR}/*")
if(links)
  file(INSTALL DESTINATION "${programDest}" TYPE FILE FILES ${links})
endif()
