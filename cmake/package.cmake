# Installation and the Linux packages.
#
# cmake --install BUILD --prefix P puts the engine in P/games, as Debian installs its chess engines
# (/usr/games/stockfish): the GUIs' engine lists and the README's guide find it there, and the .deb follows
# Debian's rule for games. ORLEM_INSTALL_BINDIR=bin puts it in P/bin instead. The tools orlem-perft and
# orlem-bench are the component "tools", installed only when asked for (--component tools).
include(GNUInstallDirs)
set(ORLEM_INSTALL_BINDIR "games" CACHE STRING "Where the engine is installed, relative to the prefix")
install(TARGETS orlem RUNTIME DESTINATION ${ORLEM_INSTALL_BINDIR} COMPONENT engine)
install(TARGETS orlem-perft orlem-bench RUNTIME DESTINATION ${ORLEM_INSTALL_BINDIR} COMPONENT tools EXCLUDE_FROM_ALL)

# The manual page, compressed as Debian's man pages are (-n: no name or time inside, so the bytes repeat).
configure_file(packaging/orlem.6.in orlem.6 @ONLY)
add_custom_command(OUTPUT orlem.6.gz COMMAND gzip -9 -n -f -k orlem.6 DEPENDS "${CMAKE_BINARY_DIR}/orlem.6"
                   WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
add_custom_target(orlem_manual ALL DEPENDS orlem.6.gz)
install(FILES "${CMAKE_BINARY_DIR}/orlem.6.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT engine)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT engine)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

# What a Debian package has in place of LICENSE: the copyright file, which points at the system's copy of the
# licence, and the package's changelog. Dated by SOURCE_DATE_EPOCH when it is set (scripts/release sets the
# last commit's time), so that one commit gives the same package.
set(CPACK_PACKAGE_CONTACT "Orlem maintainers <maintainers@users.noreply.c-seed-84dafd4e.example>")
set(ORLEM_DEBIAN_VERSION "${PROJECT_VERSION}-1")
string(TIMESTAMP ORLEM_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(packaging/debian/changelog.in changelog.Debian @ONLY)
add_custom_command(OUTPUT changelog.Debian.gz COMMAND gzip -9 -n -f -k changelog.Debian
                   DEPENDS "${CMAKE_BINARY_DIR}/changelog.Debian" WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
add_custom_target(orlem_debian_changelog ALL DEPENDS changelog.Debian.gz)
install(FILES packaging/debian/copyright "${CMAKE_BINARY_DIR}/changelog.Debian.gz"
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)

# The 64-bit ARM engine is linked statically (cmake/linux-aarch64.cmake), so that the one file also runs where
# the C library is not glibc (Android): the same engine in the .deb as in the tarball, by choice, which Debian's
# package check is told.
if(CMAKE_EXE_LINKER_FLAGS MATCHES "(^| )-static( |$)")
  install(FILES packaging/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME orlem COMPONENT debian EXCLUDE_FROM_ALL)
endif()

# The processor's names: Debian's architecture, and the machine in the tarball's name.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64|ARM64)$")
  set(ORLEM_DEBIAN_ARCHITECTURE arm64)
  set(ORLEM_PACKAGE_MACHINE arm64)
else()
  set(ORLEM_DEBIAN_ARCHITECTURE amd64)
  set(ORLEM_PACKAGE_MACHINE x86_64)
endif()

# cpack in the build folder makes orlem-VERSION-linux-amd64.deb (engine and debian) and
# orlem-VERSION-linux-x86_64.tar.gz (engine and licence), or orlem-VERSION-linux-arm64.deb and .tar.gz in the
# 64-bit ARM tree; packaging/cpack-generators.cmake picks the components.
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_PACKAGE_NAME orlem)
set(CPACK_PACKAGE_VENDOR "The Orlem developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine that speaks the UCI protocol")
set(CPACK_PACKAGE_FILE_NAME "orlem-${PROJECT_VERSION}-linux-${ORLEM_PACKAGE_MACHINE}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_SOURCE_DIR}/packaging/cpack-generators.cmake")
set(CPACK_DEBIAN_FILE_NAME "orlem-${PROJECT_VERSION}-linux-${ORLEM_DEBIAN_ARCHITECTURE}.deb")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${ORLEM_DEBIAN_ARCHITECTURE})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's long description; cpack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orlem plays chess: a GUI such as xboard (through polyglot), PyChess,
GNOME Chess or Scid starts it, sends it positions and shows its moves and its
analysis. It searches with one thread and has one option, the size of its
hash table.

'orlem bench' prints the node count and speed that engine-testing frameworks
read.")
include(CPack)
