# Cross build for 32-bit x86 Windows with Debian's mingw-w64 toolchain, run
# under wine. The posix thread model gives the tests std::mutex; the program
# is linked statically, so nothing beyond the system DLLs is needed.
# Usage: cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
# (add -DBUILD_TESTING=OFF to build str.exe alone, without wine)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(STR_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_COMPILER ${STR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${STR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_CXX_COMPILER_TARGET ${STR_MINGW_TRIPLE})

# Headers and libraries come from the cross root only; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${STR_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs and try_run run through wine, where there is one: the program
# itself builds without it, and the tests ask for it (tests/CMakeLists.txt).
find_program(STR_WINE wine)
if(STR_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${STR_WINE})
endif()
