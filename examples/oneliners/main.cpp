// oneliners: a one-liner wall, a door built on the installed door kit.
#include "wall.h"

int main(int argc, char** argv) { wall::Run(argc, argv); }
