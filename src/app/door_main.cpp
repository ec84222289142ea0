// cubeclmb: the game door.
#include "game/door_session.h"

int main(int argc, char** argv) { game::RunDoorSession(argc, argv); }
