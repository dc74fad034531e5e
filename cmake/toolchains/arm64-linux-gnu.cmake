# Cross build for 64-bit ARM Linux with Debian's cross compiler and its arm64 multiarch libraries
# (tools/install-deps --arm64). Test programs run through qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Headers are shared between architectures in multiarch; libraries and config files live under the
# architecture's own folder, which CMake searches because of CMAKE_LIBRARY_ARCHITECTURE. The host's
# programs (glslangValidator, python3) are still found on the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# pkg-config must answer with the arm64 .pc files, never the host's.
find_program(TUMBLE_ARM64_PKG_CONFIG aarch64-linux-gnu-pkg-config)
if(TUMBLE_ARM64_PKG_CONFIG)
  set(PKG_CONFIG_EXECUTABLE "${TUMBLE_ARM64_PKG_CONFIG}" CACHE FILEPATH "arm64 pkg-config" FORCE)
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
endif()

# The loader and libraries of arm64 are installed under /, so qemu needs no separate root.
find_program(TUMBLE_QEMU_AARCH64 NAMES qemu-aarch64 qemu-aarch64-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TUMBLE_QEMU_AARCH64}")
