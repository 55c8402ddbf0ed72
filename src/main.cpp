/*
 * Hands the command line to runApplication, whose result becomes the exit status.
 */
#include "game/process/process.h"

int main(int argc, char** argv) { return game::runApplication(argc, argv); }
