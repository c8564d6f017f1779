# Cross build for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix: the
# posix thread model, which std::thread and std::mutex need). Programs and tests are linked
# statically, so an .exe needs nothing beside it; the tests run under wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZOPTRA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZOPTRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZOPTRA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_ASM_COMPILER ${ZOPTRA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_RC_COMPILER ${ZOPTRA_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw tree only; programs run at build time are the
# build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${ZOPTRA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests run under wine, in the project's own prefix (scripts/wine-run.sh).
find_program(ZOPTRA_WINE NAMES wine wine64)
if(ZOPTRA_WINE)
  get_filename_component(zoptra_source_dir "${CMAKE_CURRENT_LIST_DIR}/../.." ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${zoptra_source_dir}/scripts/wine-run.sh)
endif()
