# Cross build for 64-bit ARM with Debian's cross compiler; programs and tests run under
# qemu-user with the cross libraries as their root.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The cross libraries are searched first: where Debian's own arm64 libraries are installed too
# (libc6:arm64 beside a multiarch package), the loader would otherwise find their libc, which
# does not match the cross loader, and every forked child would hang.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=/usr/aarch64-linux-gnu/lib)
# GoogleTest is built from the sources Debian ships, for the target.
set(CUBE_GTEST_SOURCE_DIR /usr/src/googletest)
# pkg-config sees the target's libraries only (Debian's multiarch folder), never the build
# machine's: a library missing for the target is not found, rather than found for the wrong one.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/aarch64-linux-gnu/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
