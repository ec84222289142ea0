#include "cfgtool/config_module.h"

#include <cstdio>

namespace cfgtool {

int RunConfigModule(int argc, char**) {
  if (argc < 2) {
    std::fputs("\nCBCFG.EXE requires a configuration file to be specified.  Example:\n\n", stdout);
    std::fputs("\"CBCFG CUBECLMB.CFG\"    will load CUBECLMB.CFG.\n", stdout);
    return 1;
  }
  std::fputs("The configuration editor is not built yet.\n", stdout);
  return 1;
}

}  // namespace cfgtool
