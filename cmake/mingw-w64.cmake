# Cross-building for 64-bit Windows with Debian's mingw-w64 (POSIX threads). The libraries
# come from TARVELO_WINDOWS_PREFIX (scripts/windows builds them from Debian's sources).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(tarvelo_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${tarvelo_triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${tarvelo_triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${tarvelo_triplet}-windres)
set(CMAKE_AR ${tarvelo_triplet}-gcc-ar-posix)
set(CMAKE_RANLIB ${tarvelo_triplet}-gcc-ranlib-posix)

if(NOT TARVELO_WINDOWS_PREFIX AND DEFINED ENV{TARVELO_WINDOWS_PREFIX})
  set(TARVELO_WINDOWS_PREFIX $ENV{TARVELO_WINDOWS_PREFIX})
endif()
# Kept for try_compile projects, which see only what is passed on.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVELO_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${tarvelo_triplet} ${TARVELO_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
