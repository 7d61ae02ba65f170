#pragma once
// Starting another program for the user: the desktop's opener for a web address or a file.
//
// The program is found on PATH and started directly with an argument vector: no shell ever
// reads the arguments, so a link text stays one argument whatever characters it holds. The
// child is reaped in the background; the caller does not wait for it.

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Starts argv[0] (looked up on PATH) with the arguments argv[1..]. False when argv is
// empty or the program cannot be started.
bool LaunchDetached(const std::vector<std::string>& argv);

// What LaunchDetached does in place of starting the program: tests record the argument
// vector and start nothing. The answer is LaunchDetached's result; an empty launcher
// restores the real one. Returns the launcher replaced (empty for the real one).
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
Launcher SetLauncherForTesting(Launcher launcher);

}  // namespace platform
