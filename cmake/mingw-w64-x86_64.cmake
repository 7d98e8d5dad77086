# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers). The
# executables are linked fully static, so that they run on a bare Windows, and under Wine, without
# the compiler's DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LINTWICK_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LINTWICK_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LINTWICK_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LINTWICK_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LINTWICK_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# zlib's static archive: its import library would make the programs need zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Tests, test discovery and the build's own tools run under Wine.
find_program(LINTWICK_WINE wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${LINTWICK_WINE})
