// A terminal that speaks the kitty keyboard protocol, for the end-to-end
// scripts: it runs a program on a pseudo-terminal of its own inside the
// terminal it was started in (tmux draws the screen), answers the protocol's
// queries itself, keeps its push and pop sequences from the outer terminal,
// and writes every chunk a script puts into a FIFO to the program in one
// write, as a slow link delivers several key events in one read.
//
//   kitty_terminal FIFO PROGRAM [ARGS...]
//
// Bytes typed into the outer terminal are passed on unchanged. The exit
// status is the program's.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Writes all of bytes; false when the other side has gone.
bool WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The program's output on its way to the outer terminal, with the keyboard
// protocol's sequences taken out and answered.
class Filter {
 public:
  explicit Filter(int program) : program_(program) {}

  std::string Pass(const std::string& bytes) {
    held_ += bytes;
    std::string out;
    std::size_t i = 0;
    while (i < held_.size()) {
      if (held_[i] != '\x1b') {
        out += held_[i++];
        continue;
      }
      if (i + 1 >= held_.size()) break;  // the rest may follow
      if (held_[i + 1] != '[') {
        out += held_[i++];
        continue;
      }
      std::size_t j = i + 2;
      while (j < held_.size() && static_cast<unsigned char>(held_[j]) >= 0x20 &&
             static_cast<unsigned char>(held_[j]) <= 0x3F)
        ++j;
      if (j >= held_.size()) break;
      const std::string params = held_.substr(i + 2, j - i - 2);
      if (held_[j] == 'u' && !params.empty() &&
          (params[0] == '?' || params[0] == '>' || params[0] == '<' || params[0] == '=')) {
        Keyboard(params);
      } else {
        out += held_.substr(i, j + 1 - i);
      }
      i = j + 1;
    }
    held_.erase(0, i);
    return out;
  }

 private:
  void Keyboard(const std::string& params) {
    if (params == "?") {
      WriteAll(program_, "\x1b[?" + std::to_string(flags_) + "u");
    } else if (params[0] == '>') {
      saved_ = flags_;
      flags_ = std::atoi(params.c_str() + 1);
    } else if (params[0] == '<') {
      flags_ = saved_;
    } else if (params[0] == '=') {
      flags_ = std::atoi(params.c_str() + 1);
    }
  }

  int program_;
  std::string held_;
  int flags_ = 0, saved_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kitty_terminal FIFO PROGRAM [ARGS...]\n");
    return 2;
  }
  int fifo = ::open(argv[1], O_RDWR | O_NONBLOCK);  // read-write: no end of file between writers
  if (fifo < 0) {
    std::perror(argv[1]);
    return 2;
  }
  winsize ws{};
  if (::ioctl(STDIN_FILENO, TIOCGWINSZ, &ws) != 0) {
    ws.ws_col = 80;
    ws.ws_row = 25;
  }
  termios saved{};
  bool outerTty = ::tcgetattr(STDIN_FILENO, &saved) == 0;
  int master = -1;
  pid_t child = ::forkpty(&master, nullptr, nullptr, &ws);
  if (child < 0) {
    std::perror("forkpty");
    return 2;
  }
  if (child == 0) {
    ::execvp(argv[2], argv + 2);
    std::perror(argv[2]);
    _exit(127);
  }
  if (outerTty) {
    termios raw = saved;
    cfmakeraw(&raw);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }

  Filter filter(master);
  char buf[4096];
  for (;;) {
    pollfd fds[3] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}, {fifo, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;  // the program has closed its terminal
      if (!WriteAll(STDOUT_FILENO, filter.Pass(std::string(buf, static_cast<std::size_t>(n)))))
        break;
    }
    if (fds[1].revents & POLLIN) {
      ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
      if (n > 0) WriteAll(master, std::string(buf, static_cast<std::size_t>(n)));
    }
    if (fds[2].revents & POLLIN) {
      ssize_t n = ::read(fifo, buf, sizeof buf);
      if (n > 0) WriteAll(master, std::string(buf, static_cast<std::size_t>(n)));  // one burst
    }
  }
  if (outerTty) ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
