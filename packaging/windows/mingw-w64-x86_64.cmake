# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers (package g++-mingw-w64-x86-64-posix:
# the posix thread model, which Qt and std::thread need). Used for Qt itself (scripts/windows-qt.sh),
# and, chained from Qt's own toolchain file, for the program and its tests (scripts/windows-test.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

# Libraries and headers come from the mingw-w64 tree (and the Windows Qt given in CMAKE_PREFIX_PATH)
# only, never from the build machine's /usr.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
