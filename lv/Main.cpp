// The program: everything it does lives in lv_program, so that the widget tests run the
// same code.

#include "lv/mainwindow/ProgramEntry.h"

int main(int argc, char** argv) { return RunProgram(argc, argv); }
