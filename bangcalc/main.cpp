/*
 * Hands the command line and the still null form pointer to the shell.
 */
#include "shell/main_routine.h"
#include "bangcalc/window.h"

bangcalc::TForm1* Form1 = nullptr;

int main(int argc, char** argv) { return shell::RunProgram(argc, argv, Form1); }
