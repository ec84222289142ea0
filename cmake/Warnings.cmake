# Every target of ours compiles with these; a warning fails the build.
# -Wrestrict and -Wnull-dereference are left out: at -O2 GCC 12 reports them inside the standard
# library's own string and stream code, where nothing is wrong.
add_library(cube_warnings INTERFACE)
target_compile_options(cube_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
  -Wformat=2 -Wno-restrict -Werror)
