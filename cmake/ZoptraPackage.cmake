# The Debian packages: cmake --build BUILD --target package gives two,
#   zoptra-cli_VERSION_amd64.deb  the command-line tool, its manual page, its completion, the
#                                 documentation with the roll-out playbook and the udev example:
#                                 what a headless till needs, and no window system
#   zoptra_VERSION_amd64.deb      the window, the virtual display and the font viewer with their
#                                 manual pages, the desktop entry and its icon; it depends on
#                                 zoptra-cli of the same version
# Which file goes where is the COMPONENT of its install rule (dist/CMakeLists.txt): cli or
# window.
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli window)
set(CPACK_PACKAGE_NAME zoptra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Zoptra developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZOPTRA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ZOPTRA_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME zoptra-cli)
set(CPACK_DEBIAN_CLI_DESCRIPTION
"configure the colour customer displays of tills from scripts
Zoptra configures the colour TFT customer displays that face the customer
at a point-of-sale till, over one serial line. It finds the display by
sweeping its baud rates, identifies the model and firmware, changes and
reads back its settings, saves and loads settings files, downloads fonts,
pictures and firmware into the display's flash, and tests it with texts,
character tables and QR codes.

This package holds the command-line tool zoptra-cli for scripted roll-outs
and headless tills, with the roll-out playbook for a shop's tills and the
documentation. It needs no window system.")

# bash-completion loads the completion of zoptra-cli.
set(CPACK_DEBIAN_CLI_PACKAGE_RECOMMENDS "bash-completion")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME zoptra)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "zoptra-cli (= ${PROJECT_VERSION})")
# The window is laid out for Arial's metrics, which Liberation Sans shares; its Chinese captions
# need a CJK font, and Qt's own texts (boxes, file dialogs) their translations.
set(CPACK_DEBIAN_WINDOW_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS "fonts-noto-cjk")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
"configure and test the colour customer displays of tills
Zoptra configures the colour TFT customer displays that face the customer
at a point-of-sale till, over one serial line. It finds the display by
sweeping its baud rates, identifies the model and firmware, changes and
reads back its settings, saves and loads settings files, downloads fonts,
pictures and firmware into the display's flash, and tests it with texts,
character tables and QR codes.

This package holds the window (zoptra), a virtual display for trying it
without hardware (zoptra-vdisplay) and a viewer of the built-in fonts
(zoptra-fontsheet). The command-line tool is in zoptra-cli.")
# Files and folders as Debian installs them, whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
