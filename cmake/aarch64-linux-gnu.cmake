# Cross-building for arm64 with Debian's cross compiler (g++-aarch64-linux-gnu), against the
# arm64 libraries installed beside the machine's own through multiarch (headers in /usr/include,
# libraries in /usr/lib/aarch64-linux-gnu). What it builds runs under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
# The host's packages are for another processor: only arm64's pkg-config files count.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
