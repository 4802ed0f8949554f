#pragma once
// Hands an address to the desktop's opener (xdg-open) as a single argument, without a shell, so
// nothing in the address is ever run as a command. The windowed player installs it as the
// application's URL opener; headless runs have none.
#include <string>

namespace Engine {

class UrlLauncher {
public:
    // Starts xdg-open with the address; answers whether the program could be started. It does not
    // wait for the program: a helper thread reaps it.
    static bool XdgOpen(const std::string& url);
};

}  // namespace Engine
