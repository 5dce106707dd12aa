# Cross-builds for 64-bit Windows with Debian's mingw-w64 compilers (package g++-mingw-w64-x86-64-posix).
# Used by scripts/windows-core-test.sh for the settings core and its tests, which then run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

# Libraries and headers come from the mingw-w64 tree only, never from the build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Link the compiler's own runtime (libgcc, libstdc++, winpthread) into each program, so that a .exe
# runs on a bare Windows, or under Wine, without any of mingw-w64's DLLs beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
