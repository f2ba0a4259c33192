// Entry point: the interactive calculator, or a command-line calculation.
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("hydrel %s\n", HYDREL_VERSION);
      return 0;
    }
  }
  std::printf("hydrel: not built yet\n");
  return 0;
}
