// The `rinkabo` executable. Its own code is only the command-line client; the program itself,
// with Qt and the libraries Qt brings, is loaded from a library of its own when it is started
// as usual. Loading those libraries costs several milliseconds that `rinkabo --action next`,
// run from a desktop shortcut at every press, should not pay.
#include <optional>

#include "action_client.h"
#include "program_library.h"

int main(int argc, char* argv[]) {
    if (const std::optional<int> status = RunCommandLineClient(argc, argv)) return *status;
    return RunProgram(argc, argv);
}
