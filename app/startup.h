#pragma once

// The program's entry routine: the main window, the first-run options when
// no TV address is stored yet, then the message loop. Returns the exit code.
int runTelequill(int argc, char **argv);
