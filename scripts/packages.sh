# shellcheck shell=bash
# shellcheck disable=SC2034 # each script uses the lists it needs
# Sourced by the scripts that install Debian packages: what each step needs, in one place, so that the
# test command can install everything in one apt run before any step starts (two apt runs at once fail
# on apt's lock).

# scripts/run.sh: the program; a track's audio is read with libmpg123, a device's file system with
# libblkid, and the font configuration is read early with fontconfig.
program_packages=(cmake g++ make pkg-config qt6-base-dev libmpg123-dev libblkid-dev libfontconfig-dev
    fonts-liberation2)
# The tools that make FAT and exFAT cards in image files and mount them through FUSE, for the tests of
# a real card (tests/card/card_image.sh).
card_image_packages=(dosfstools fusefat exfatprogs exfat-fuse)
# scripts/test.sh --quick: the settings, storage, card, window and app tests.
quick_test_packages=(cmake g++ ninja-build ccache pkg-config qt6-base-dev libmpg123-dev libblkid-dev
    libfontconfig-dev libgtest-dev fonts-liberation2 "${card_image_packages[@]}")
# scripts/test.sh: every test on Linux, the end-to-end tests on a virtual X display and over AT-SPI, and
# the fuzzer (clang with its sanitizer and libFuzzer runtimes).
linux_test_packages=(cmake g++ make ninja-build ccache pkg-config qt6-base-dev libmpg123-dev libblkid-dev
    libfontconfig-dev libgtest-dev fonts-liberation2 "${card_image_packages[@]}"
    xvfb xauth xdotool x11-utils evilwm clang libclang-rt-14-dev
    dbus-daemon dbus-session-bus-common at-spi2-core python3-pyatspi)
# scripts/package-test.sh: CPack's Debian generator needs file; the package's time comes from git.
package_test_packages=(cmake g++ make ccache pkg-config qt6-base-dev libmpg123-dev libblkid-dev
    libfontconfig-dev fonts-liberation2 dpkg-dev file git lintian desktop-file-utils appstream xvfb xdotool)
# scripts/windows-qt.sh: Qt for Windows from Debian's source package, with the host Qt's tools.
windows_qt_packages=(dpkg-dev cmake ninja-build qt6-base-dev qt6-base-dev-tools g++-mingw-w64-x86-64-posix)
# scripts/windows-mpg123.sh: libmpg123 for Windows from Debian's source package, at the version of the
# Linux library.
windows_mpg123_packages=(dpkg-dev make libmpg123-dev g++-mingw-w64-x86-64-posix)
# scripts/windows-test.sh: the cross build, its tests under Wine, the installer.
windows_test_packages=(cmake ninja-build ccache pkg-config googletest g++-mingw-w64-x86-64-posix wine wine64
    nsis)
# scripts/windows-installer-test.sh: the installer under Wine on a virtual X display.
installer_test_packages=(wine wine64 xvfb xauth xdotool x11-utils evilwm imagemagick)
