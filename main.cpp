/*
 * Starts the application, passing run the window shell to use.
 */
#include "app/run.h"
#include "shell/WindowShell.h"

int main(int argc, char** argv) { return saldovyn::run(argc, argv, &saldovyn::runWindowShell); }
