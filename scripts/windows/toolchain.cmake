# Qt's toolchain for the MinGW cross build, with the cross-built libraries'
# prefix searched as well.
include($ENV{WINDOWS_QT_PREFIX}/lib/cmake/Qt6/qt.toolchain.cmake)
list(APPEND CMAKE_FIND_ROOT_PATH $ENV{WINDOWS_DEPS_PREFIX})
list(APPEND CMAKE_PREFIX_PATH $ENV{WINDOWS_DEPS_PREFIX})
