#include "game/shell/application.h"

int main(int argc, char** argv) { return game::runApplication(argc, argv); }
