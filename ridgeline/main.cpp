/*
 * Runs the ridge window through the shell, returning its exit code.
 */
#include "shell/main_routine.h"
#include "ridgeline/window.h"

ridgeline::TControlPanel* ControlPanel = nullptr;

int main(int argc, char** argv) { return shell::RunProgram(argc, argv, ControlPanel); }
