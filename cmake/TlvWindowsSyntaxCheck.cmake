# A check of the Windows build without a Qt for Windows: configured with the mingw-w64 toolchain,
# the project's own CMake lists choose the files a Windows build compiles (its if(WIN32) branches
# included), and each of them is compiled for 64-bit Windows in syntax-and-semantics-only mode
# against this machine's Qt 6 headers, with the project's flags and warnings. Nothing is linked.
# Used by scripts/wine-tests through -DTLV_WINDOWS_SYNTAX_CHECK=ON.

if(NOT WIN32)
  message(FATAL_ERROR "TLV_WINDOWS_SYNTAX_CHECK needs -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake")
endif()

# The distribution's headers live outside the cross sysroot; nothing else of /usr/include may come
# in, or the C library's headers would shadow mingw's.
find_path(TLV_QT_HEADERS QtCore/qglobal.h PATHS /usr/include/x86_64-linux-gnu/qt6 /usr/include/qt6
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_program(TLV_QT_MOC moc PATHS /usr/lib/qt6/libexec /usr/lib/qt6/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
             REQUIRED)
find_program(TLV_QT_RCC rcc PATHS /usr/lib/qt6/libexec /usr/lib/qt6/bin NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH
             REQUIRED)
find_path(TLV_QT_WIN_MKSPEC qplatformdefs.h
          PATHS /usr/lib/x86_64-linux-gnu/qt6/mkspecs/win32-g++ /usr/lib/qt6/mkspecs/win32-g++
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)

set(_tlv_linux_headers "${CMAKE_BINARY_DIR}/linux-headers")
file(MAKE_DIRECTORY "${_tlv_linux_headers}")
foreach(dir nlohmann qt6keychain)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing (scripts/deps installs it)")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${_tlv_linux_headers}/${dir}" SYMBOLIC)
endforeach()

# Qt's modules as a mingw build of Qt would present them: headers, module macros and Qt's Windows
# definitions. AUTOMOC and AUTORCC use this machine's moc and rcc.
set(Qt6_FOUND TRUE)
set(Qt6_VERSION 6.4.2)
set(Qt6Core_VERSION_MAJOR 6)
set(Qt6Core_VERSION_MINOR 4)
set(QT_VERSION_MAJOR 6)
set(QT_VERSION_MINOR 4)
add_executable(Qt6::moc IMPORTED GLOBAL)
set_target_properties(Qt6::moc PROPERTIES IMPORTED_LOCATION "${TLV_QT_MOC}")
add_executable(Qt6::rcc IMPORTED GLOBAL)
set_target_properties(Qt6::rcc PROPERTIES IMPORTED_LOCATION "${TLV_QT_RCC}")
foreach(module Core Gui Widgets Network WebSockets)
  add_library(Qt6::${module} INTERFACE IMPORTED GLOBAL)
  string(TOUPPER ${module} upper)
  set_target_properties(Qt6::${module} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${TLV_QT_HEADERS};${TLV_QT_HEADERS}/Qt${module}"
    INTERFACE_COMPILE_DEFINITIONS "QT_${upper}_LIB"
    INTERFACE_QT_MAJOR_VERSION 6)
endforeach()
set_property(TARGET Qt6::Core APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${TLV_QT_WIN_MKSPEC}")
set_property(TARGET Qt6::Core APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS
  UNICODE _UNICODE WIN32 WIN64 MINGW_HAS_SECURE_API=1 _ENABLE_EXTENDED_ALIGNED_STORAGE)
set_property(TARGET Qt6::Core APPEND PROPERTY COMPATIBLE_INTERFACE_STRING QT_MAJOR_VERSION)
target_link_libraries(Qt6::Gui INTERFACE Qt6::Core)
target_link_libraries(Qt6::Widgets INTERFACE Qt6::Gui)
target_link_libraries(Qt6::Network INTERFACE Qt6::Core)
target_link_libraries(Qt6::WebSockets INTERFACE Qt6::Network)

add_library(Qt6Keychain::Qt6Keychain INTERFACE IMPORTED GLOBAL)
set_target_properties(Qt6Keychain::Qt6Keychain PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_tlv_linux_headers}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_tlv_linux_headers}")

# GStreamer's headers are the same on every platform; glib's configuration header is this machine's,
# which is close enough for checking what the sources say.
add_library(PkgConfig::GST INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::GST PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
  "/usr/include/gstreamer-1.0;/usr/include/glib-2.0;/usr/lib/x86_64-linux-gnu/glib-2.0/include;/usr/include/orc-0.4")

# Compiling checks the source and writes an empty object (precompiled headers are made for real,
# see syntax_only_compile.sh); linking writes empty outputs.
set(_tlv_touch "${CMAKE_COMMAND} -E touch")
set(CMAKE_CXX_COMPILE_OBJECT
    "${CMAKE_CURRENT_LIST_DIR}/syntax_only_compile.sh <OBJECT> <CMAKE_CXX_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -c <SOURCE>")
set(CMAKE_CXX_CREATE_SHARED_LIBRARY "${_tlv_touch} <TARGET> <TARGET_IMPLIB>")
set(CMAKE_CXX_LINK_EXECUTABLE "${_tlv_touch} <TARGET>")
set(CMAKE_CXX_ARCHIVE_CREATE "${_tlv_touch} <TARGET>")
set(CMAKE_CXX_ARCHIVE_APPEND "${_tlv_touch} <TARGET>")
set(CMAKE_CXX_ARCHIVE_FINISH "")
set(CMAKE_RC_COMPILE_OBJECT "${_tlv_touch} <OBJECT>")
