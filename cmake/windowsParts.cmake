# The Windows parts that need no Qt (the account key's data protection, the
# encoder program "windows1252_encoder.exe") built on this host by the MinGW-w64
# cross compiler, as part of the main build, and tested under Wine.
#
# Sets VOSTREL_WINDOWS_PARTS (TRUE when they are built), VOSTREL_WINDOWS_PARTS_DIR
# (where the programs land) and VOSTREL_WINE (empty when Wine is missing: the
# programs are then built but not run).
#
# A host without the cross compiler builds everything else and says so.

set(VOSTREL_WINDOWS_PARTS FALSE)
find_program(VOSTREL_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix
             DOC "MinGW-w64 C++ cross compiler (g++-mingw-w64-x86-64-posix)")
# Debian's wine64 keeps its loader out of the PATH.
find_program(VOSTREL_WINE NAMES wine64 wine PATHS /usr/lib/wine DOC "Wine loader (wine64)")

if(NOT VOSTREL_MINGW_CXX)
  message(STATUS "No MinGW-w64 cross compiler: the Windows parts are neither built nor tested")
  set(VOSTREL_WINE "")
  return()
endif()
if(NOT VOSTREL_WINE)
  message(STATUS "No Wine: the Windows parts are built but not tested")
  set(VOSTREL_WINE "")
endif()

if(VOSTREL_WINE)
  message(STATUS "Windows parts: cross-compiled by ${VOSTREL_MINGW_CXX}, tested under ${VOSTREL_WINE}")
endif()

include(ExternalProject)
set(VOSTREL_WINDOWS_PARTS TRUE)
set(VOSTREL_WINDOWS_PARTS_DIR ${CMAKE_BINARY_DIR}/windows/bin)
ExternalProject_Add(windows_parts
  SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/windowsParts
  BINARY_DIR ${CMAKE_BINARY_DIR}/windows/build
  PREFIX ${CMAKE_BINARY_DIR}/windows
  CMAKE_ARGS
    -DCMAKE_SYSTEM_NAME=Windows
    -DCMAKE_SYSTEM_PROCESSOR=x86_64
    -DCMAKE_CXX_COMPILER=${VOSTREL_MINGW_CXX}
    -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${VOSTREL_WINDOWS_PARTS_DIR}
    -DVOSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}
    -DVOSTREL_BUILD_TESTS=${VOSTREL_BUILD_TESTS}
  BUILD_ALWAYS ON          # the cross build tracks its own sources
  INSTALL_COMMAND ""
  BUILD_BYPRODUCTS
    ${VOSTREL_WINDOWS_PARTS_DIR}/windows1252_encoder.exe
    ${VOSTREL_WINDOWS_PARTS_DIR}/tst_dataProtection.exe
  USES_TERMINAL_BUILD OFF
)
