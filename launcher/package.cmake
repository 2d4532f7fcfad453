# The Debian package, made by CPack from the install component "deb" (see
# install.cmake): `cpack --config build/CPackConfig.cmake -B build`, or
# `tools/dev.sh package`, writes build/ossin-grillikoju_1.5_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${GRILLI_INSTALL_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Grillitiimi")
set(CPACK_PACKAGE_CONTACT "Grillitiimi <palaute@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hot-dog stand business game in Finnish")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# The package's own layout, and only that.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL deb)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)

set(CPACK_DEBIAN_PACKAGE_NAME ${GRILLI_INSTALL_NAME})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://grillikoju.example.org/")
# The libraries the programs link, as dpkg-shlibdeps finds them; printing
# goes through lp, which the game does without.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS cups-client)
# The first line of the description is the summary above; CPack indents
# the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Ossin Grillikoju is a single-player business game in Finnish for the PC
text screen. The player runs a hot-dog stand against the competitor
MyRonalds: sets the price of a hot dog, buys hot dogs, cola, condiment
packs, napkins and ice, borrows from the bank, and opens the stand for a
day of sales. The weather and the competitor's mood decide how many
customers come. 1500 mk in hand at the end of a day wins.

The game plays in a terminal or in a window of its own, and has three
levels.")

include(CPack)
