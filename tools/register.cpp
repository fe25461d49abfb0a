// Registers the Tavik library's classes for this user (or, with
// --unregister, removes them), so the program can create its objects.

#include "registry/ClassFactory.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const bool unregister = argc > 1 && std::string(argv[1]) == "--unregister";
    const bool ok =
        unregister ? tavik::registry::DllUnregisterServer() : tavik::registry::DllRegisterServer();
    if (!ok) {
        const std::string path = tavik::registry::registryPath();
        if (path.empty())
            std::cerr << "tavik-register: this user has no home folder to keep the registry in; set "
                         "TAVIK_REGISTRY\n";
        else
            std::cerr << "tavik-register: cannot write " << path << "\n";
        return 1;
    }
    std::cout << (unregister ? "unregistered from " : "registered in ") << tavik::registry::registryPath()
              << "\n";
    return 0;
}
