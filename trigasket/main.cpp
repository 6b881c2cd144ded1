/*
 * Starts the window through shell::RunProgram, whose result becomes the exit code.
 */
#include "shell/main_routine.h"
#include "trigasket/window.h"

trigasket::TControlPanel* ControlPanel = nullptr;

int main(int argc, char** argv) { return shell::RunProgram(argc, argv, ControlPanel); }
