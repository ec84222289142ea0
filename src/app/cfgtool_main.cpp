// cbcfg: the configuration module.
#include "cfgtool/config_module.h"

int main(int argc, char** argv) { return cfgtool::RunConfigModule(argc, argv); }
