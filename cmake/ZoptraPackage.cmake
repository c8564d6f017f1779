# The Debian package: cmake --build BUILD --target package gives zoptra_VERSION_amd64.deb.
#
# One package, not a window package and a tools package: zoptra-cli already needs QtGui (it
# decodes and fits pictures), so a tools package would spare a till only libqt6widgets6, and
# the four programs share their built-in resources and their documentation.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zoptra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zoptra developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure and test the colour customer displays of tills")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZOPTRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZOPTRA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window is laid out for Arial's metrics, which Liberation Sans shares; its Chinese captions
# need a CJK font.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-noto-cjk")
# The long description; CPack puts the summary line before it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Zoptra configures the colour TFT customer displays that face the customer
at a point-of-sale till, over one serial line. It finds the display by
sweeping its baud rates, identifies the model and firmware, changes and
reads back its settings, saves and loads settings files, downloads fonts,
pictures and firmware into the display's flash, and tests it with texts,
character tables and QR codes.

The package holds the window (zoptra), the command-line tool for scripted
roll-outs (zoptra-cli), a virtual display for trying it without hardware
(zoptra-vdisplay) and a viewer of the built-in fonts (zoptra-fontsheet).")
# Files and folders as Debian installs them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
