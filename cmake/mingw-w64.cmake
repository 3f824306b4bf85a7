# Cross-compiles for 64-bit Windows with Debian's mingw-w64 (posix threads) and runs the results
# with Wine. The Wine prefix comes from TLV_WINE_PREFIX (cache variable or environment).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
# A Qt built for Windows (scripts/windows-qt) is looked for as part of the target system.
if(NOT TLV_QT_WINDOWS AND DEFINED ENV{TLV_QT_WINDOWS})
  set(TLV_QT_WINDOWS "$ENV{TLV_QT_WINDOWS}")
endif()
if(TLV_QT_WINDOWS)
  set(TLV_QT_WINDOWS "${TLV_QT_WINDOWS}" CACHE PATH "Qt for Windows")
  list(APPEND CMAKE_FIND_ROOT_PATH "${TLV_QT_WINDOWS}")
  list(APPEND CMAKE_PREFIX_PATH "${TLV_QT_WINDOWS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT TLV_WINE_PREFIX AND DEFINED ENV{TLV_WINE_PREFIX})
  set(TLV_WINE_PREFIX "$ENV{TLV_WINE_PREFIX}")
endif()
set(TLV_WINE_PREFIX "${TLV_WINE_PREFIX}" CACHE PATH "Wine prefix the cross-compiled tests run in")

# Bookworm has no wine64 on PATH; the loader lives here.
set(TLV_WINE_LOADER /usr/lib/wine/wine64 CACHE FILEPATH "64-bit Wine loader")

# Everything Wine needs goes into the emulator itself, so that ctest and test discovery at build
# time both run headless, quietly and in the same prefix.
if(TLV_WINE_PREFIX)
  set(CMAKE_CROSSCOMPILING_EMULATOR env -u DISPLAY -u WAYLAND_DISPLAY WINEDEBUG=-all
                                    WINEPREFIX=${TLV_WINE_PREFIX} ${TLV_WINE_LOADER})
endif()
