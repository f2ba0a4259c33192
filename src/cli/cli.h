// The command-line calculation ("hydrel calc ...") and line-list batch
// ("hydrel batch ..."): the flow cases without the screen.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace hydrel {

// True when the command line asks for "calc" or "batch".
bool IsCliCommand(int argc, char** argv);

// Runs the command of argv[1] with standard input and output; returns the
// exit status (0 done, 1 some batch rows failed, 2 a bad command or input).
int RunCli(int argc, char** argv);

// The same with explicit streams; args[0] is the command ("calc" or "batch").
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err);

// The commands' part of "hydrel --help" (ends in a line end).
std::string CliUsage();

// Flushes what was printed to the C standard output; when any of it could
// not be written, says so on standard error ("hydrel: cannot write the
// output: <reason>") and returns 2, else 0.
int FinishStandardOutput();

}  // namespace hydrel
