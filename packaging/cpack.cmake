# The Debian package of the three programs: `cpack -G DEB` in the build directory.
# Included from the top-level CMakeLists.txt after the install rules exist.
set(SUITE_PACKAGE_MAINTAINER
  "Learning suite maintainers <maintainers@users.noreply.c-seed-efb04686.example>"
  CACHE STRING "Maintainer named in the Debian package")

set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Learning suite maintainers")
set(CPACK_PACKAGE_CONTACT "${SUITE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "school mathematics programs about functions and their graphs")
set(CPACK_PACKAGE_DESCRIPTION
  "Three small desktop learning programs for school mathematics, for a pupil at a
screen or a teacher at a projector, with their texts in Japanese:
 - funcboard (関数の利用): a card pulled step by step out of an envelope, with a
   value table and a graph of the area outside;
 - ratetri (変化の割合): the rate of change of y = ax² as a right triangle between
   two points dragged along the parabola;
 - parastep (放物線のグラフ): a parabola plotted in seven passes, the spacing of the
   sample points halving until the polygon becomes the curve.
Each program comes with a menu entry and an icon.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUITE_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

find_program(SUITE_DPKG dpkg)
if(SUITE_DPKG)
  execute_process(COMMAND ${SUITE_DPKG} --print-architecture
    OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
    OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()

# The Qt libraries come from dpkg-shlibdeps, which names the packages that hold the
# libraries the programs actually link (so also the renamed ones of later Debian
# releases) with their minimum versions. The platform plugins and the fonts are not
# linked, so they are named here.
set(SUITE_RUNTIME_DEPENDS
  qt6-qpa-plugins
  fonts-ipafont-gothic
  fonts-ipafont-mincho)
find_program(SUITE_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SUITE_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(SUITE_QT_MINIMUM "${Qt6_VERSION_MAJOR}.${Qt6_VERSION_MINOR}")
  list(PREPEND SUITE_RUNTIME_DEPENDS
    "libqt6core6 (>= ${SUITE_QT_MINIMUM})"
    "libqt6gui6 (>= ${SUITE_QT_MINIMUM})"
    "libqt6widgets6 (>= ${SUITE_QT_MINIMUM})")
endif()
list(JOIN SUITE_RUNTIME_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

# A source package holds the tree, not its builds or its history.
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-[^/]*/")

include(CPack)
