# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: `cpack` in a Release build folder writes tolvane_VERSION_ARCH.deb.
include(GNUInstallDirs)

# Debian's documentation of the package: the licence in machine-readable form and the changes,
# compressed without name or time stamp so that the package is reproducible.
set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/${PROJECT_NAME})
set(changelog_gz ${PROJECT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/resources/debian/changelog
            ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog
    VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright ${changelog_gz}
        DESTINATION ${package_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "Tolvane developers")
set(CPACK_PACKAGE_CONTACT "Tolvane developers <developers@tolvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop clock with an alarm in the notification area")
# Each line becomes one of the package description, which Debian wants within 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
    "Tolvane is a small desktop clock with an alarm. It starts with only its icon
in the notification area; a double-click on the icon brings up a window with
the time in large type on a 12-hour clock and the date below it, optionally
over a background picture. At the time of day set in its alarm dialog it plays
a chosen wave sound file five times in a row, or the desktop's default alarm
sound when the file is missing.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tolvane developers <developers@tolvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tolvane.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The default alarm sound, a sound server to play it through, and the Wayland platform plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "sound-theme-freedesktop, pulseaudio | pipewire-pulse, qt6-wayland")
include(CPack)
