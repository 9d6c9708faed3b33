#pragma once

// Loads the program's library (librinkabo-app.so beside the executable, as in the build folder
// and in a copy kept in one folder, else in lib/rinkabo beside the installed bin folder) and
// runs the program; its exit status, or 1 with a message when the library cannot be loaded.
int RunProgram(int argc, char* argv[]);
