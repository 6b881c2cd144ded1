/*
 * Hands the command line and the form pointer, null at first, to the shell and returns its result
 * as the exit code.
 */
#include "shell/main_routine.h"
#include "inkpour/window.h"

inkpour::TForm1* Form1 = nullptr;

int main(int argc, char** argv) { return shell::RunProgram(argc, argv, Form1); }
