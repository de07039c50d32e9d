#pragma once

#include <string>

#include "runtime/app_host.h"

namespace runtime {

// Runs a script file against the host; returns the program's exit code (0 at the end or when the
// app ended itself, 2 for a line that cannot be read, with the line number on stderr). Shots and
// dumps are written into `screenshotDir` (the working folder when empty).
int runScript(AppHost& host, const std::string& scriptText, const std::string& screenshotDir);

} // namespace runtime
