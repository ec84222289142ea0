# Every target of ours compiles with these; a warning fails the build.
add_library(cube_warnings INTERFACE)
target_compile_options(cube_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
  -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual
  -Wnull-dereference -Wformat=2 -Werror)
