# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package made by `cpack -G DEB`: everything the install rules put under /usr, with
# its dependencies computed from the binary by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for the photographs of a photo finisher's disc")
# One string, not a list (a list would be joined with ';'); CPack indents the lines and marks the
# empty one as a paragraph break.
set(CPACK_PACKAGE_DESCRIPTION [=[
Quillet shows the rolls of photographs that a photo finisher delivers as JPEG
files on a disc, or a folder they were copied to. Each roll is shown as a grid
of thumbnails, and a picture opens enlarged to be turned, zoomed and panned.

It also runs a slide show, prints a picture or an index print of the roll,
saves a picture as JPEG or bitmap, copies it to the clipboard, and copies a
whole roll with the pictures' view settings to another folder.]=])
set(CPACK_PACKAGE_CONTACT ${QUILLET_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${QUILLET_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Platform plugins are loaded at run time, so no library link names them: the Wayland one
# is recommended (X11's comes with the Qt GUI library). Qt's own dialogs and buttons, and the
# C library's error texts, speak the user's language only with their catalogues; the program
# works in English without them, so they are recommended too, as Debian's Qt packages do.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, qt6-translations-l10n, libc-l10n")
set(CPACK_GENERATOR DEB)
include(CPack)
