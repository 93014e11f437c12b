#include "engine/app/Application.h"
#include "game/GameRegistration.h"

int main(int argc, char** argv) { return engine::RunApplication(argc, argv, game::RegisterGame); }
