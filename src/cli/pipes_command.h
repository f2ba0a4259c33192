// "hydrel pipes": the standard-pipe table printed, all of it or one schedule.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace hydrel::cli {

/// args[0] is "pipes". Returns the exit status (0 printed, 2 a bad option).
int RunPipes(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// The usage lines of the command (end in a line end).
std::string PipesUsage();

}  // namespace hydrel::cli
