# The Debian package: `cpack -G DEB` in the build folder makes it from the files that `cmake --install`
# installs, with the documentation Debian asks of every package. Included by packaging/CMakeLists.txt.

# Debian's control file needs a maintainer with a mail address. The project has none to give, so the
# default says so, in the .invalid domain, which RFC 2606 reserves for names that can never be reached;
# whoever hands the package on puts their own here.
set(SLIDEVIEWER_MAINTAINER "Slide Viewer Config developers <nobody@address-not-given.invalid>"
    CACHE STRING "Maintainer named in the Debian package and its changelog, as \"Name <address>\"")

# The copyright file in Debian's machine-readable format and the changelog, compressed as Debian
# compresses it, in /usr/share/doc/slideviewer-config.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(debian/changelog.in debian/changelog @ONLY)
file(STRINGS ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^slideviewer-config \\(${PROJECT_VERSION}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog.in: the newest entry is not for version "
        "${PROJECT_VERSION}; add one for it")
endif()
gzip_file(${CMAKE_CURRENT_BINARY_DIR}/debian/changelog ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/debian/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SLIDEVIEWER_MAINTAINER}")
# The summary comes first, from CPACK_PACKAGE_DESCRIPTION_SUMMARY; these lines follow it, each short
# enough for an 80-column terminal, as Debian wants.
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "An editor for config.txt, the settings file on the SD card of a\n"
    "motorised 3D rotary slide viewer: the number of slides, lamp fading and\n"
    "turn-off delay, return to the first slide, a fixed slide interval, MP3\n"
    "audio and its volume, kept consistent in one window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
# The library dependencies are read off the program by dpkg-shlibdeps (Debian: dpkg-dev) and added to
# these, which are loaded at run time, where dpkg-shlibdeps does not see them: Qt's platform plugins,
# and libmpg123 and libblkid, which the card check loads only while it needs them (the versions
# are those that first have every function it calls). The status text asks for Arial, which
# Liberation Sans stands in for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libmpg123-0 (>= 1.14.0), libblkid1 (>= 2.17.2)")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
