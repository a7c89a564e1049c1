# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh makes a release
# build for it, with the programs in /usr/games as Debian has games). Library dependencies are worked out from the binaries by dpkg-shlibdeps; the
# font that printing loads at run time and the spooler's client are named here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME plorin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The PLORIN maintainers")
set(CPACK_PACKAGE_CONTACT "PLORIN maintainers <plorin@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "work-sheet for diagramless crossword puzzles")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "PLORIN helps solving diagramless crossword puzzles, in which the solver has to
find the pattern of black squares as well as the words. The diagram is built
square by square while solving: fill squares, type letters, give squares their
clue numbers, mark squares, and shift the entries when the pattern turns out to
sit in the wrong place. Puzzles are saved as plain text files and printed
through the print spooler, to a PDF file or to a raw printer.
.
The package also holds plorin-headless, which runs the program from an event
script without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups-client")
include(CPack)
