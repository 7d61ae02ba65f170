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

// Test seam: while a launcher is set, LaunchDetached hands it the argument vector (never
// empty) instead of starting anything, and answers what it answers. An empty launcher
// starts programs again. Returns the previous one.
using Launcher = std::function<bool(const std::vector<std::string>& argv)>;
Launcher SetLauncherForTesting(Launcher launcher);

}  // namespace platform
