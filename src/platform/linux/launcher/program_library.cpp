#include "program_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#ifndef RINKABO_INSTALLED_LIBRARY
#define RINKABO_INSTALLED_LIBRARY "../lib/rinkabo/librinkabo-app.so"
#endif

namespace {

constexpr char kLibraryName[] = "librinkabo-app.so";

// The folder of this executable, links resolved (the program is found beside the file, not
// beside a link to it).
std::string ExecutableFolder() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return {};
    const std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

}  // namespace

int RunProgram(int argc, char* argv[]) {
    const std::string folder = ExecutableFolder();
    std::string error;
    for (const std::string& path :
         {folder + '/' + kLibraryName, folder + '/' + RINKABO_INSTALLED_LIBRARY}) {
        if (access(path.c_str(), F_OK) != 0) continue;
        void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            error = dlerror();
            break;
        }
        using Entry = int (*)(int, char**);
        const auto entry = reinterpret_cast<Entry>(dlsym(library, "RinkaboAppMain"));
        if (entry == nullptr) {
            error = path + ": RinkaboAppMain not found";
            break;
        }
        // The library stays loaded until the process ends: Qt's clean-up runs at exit.
        return entry(argc, argv);
    }
    if (error.empty()) error = std::string(kLibraryName) + " not found beside " + folder;
    std::fprintf(stderr, "rinkabo: プログラムの本体を読み込めません（%s）。\n", error.c_str());
    return 1;
}
