#include "main_routine.h"
#include "window.h"

ridgeline::TControlPanel* ControlPanel = nullptr;

int main(int argc, char** argv) { return shell::RunProgram(argc, argv, ControlPanel); }
