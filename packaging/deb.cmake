# The Debian package of the Linux program (`make package`): what `cmake --install` puts under
# /usr, with the run-time dependencies worked out by dpkg-shlibdeps from the linked libraries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rinkabo)
set(CPACK_PACKAGE_VENDOR "the Rinkabo authors")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Rinkabo developers <dev@rinkabo.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "feeds prepared lines of text to other programs through the clipboard
A tray program for X11 desktops. Paste a block of text into its editor and import
it: every non-empty line becomes an entry. Global key combinations then step through
the entries from whatever program has the focus, copy the current one, or paste it
into the focused window and step on, so that repeated presses paste the lines one
after another. The interface is in Japanese.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The libraries the program links come from dpkg-shlibdeps. Qt loads its X11 platform
# plugin at run time, which no linked library names, so that package is declared here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Qt's Japanese texts for the standard buttons, Qt's Wayland platform (for a Wayland session
# without XWayland), and a font with Japanese glyphs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, \
fonts-noto-cjk | fonts-ipafont-gothic | fonts-vlgothic | fonts-motoya-l-cedar")

include(CPack)
