#include "main_routine.h"
#include "window.h"

TForm1* Form1 = nullptr;

int main(int argc, char** argv) { return shell::RunProgram(argc, argv, Form1); }
