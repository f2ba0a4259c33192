/*
 * Switches one terminal between its saved modes and the console's raw modes, from ordinary calls
 * and from signal handlers alike. Install fills the shared Guard and hooks the signals, atexit and
 * std::terminate; SetBytes supplies the strings to send. Exit, termination, fatal signals and
 * stops all go through Restore, and the active flag makes Restore and Reenter alternate, so a
 * repeated call does nothing. Uninstall restores first and then puts the earlier handlers back.
 */
#include "ui/terminal_guard.h"

#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace hydrel::terminal_guard {

namespace {

constexpr std::size_t kMaxBytes = 1024;

// Everything the handlers touch: plain data, written before the handlers are
// installed or with the signals that read it blocked.
struct Guard {
  int fd = -1;
  int wakeFd = -1;
  termios saved{};
  termios raw{};
  char restore[kMaxBytes] = {};
  std::size_t restoreLen = 0;
  char resume[kMaxBytes] = {};
  std::size_t resumeLen = 0;
  bool linuxConsole = false;
  volatile sig_atomic_t active = 0;
  bool installed = false;
  bool atexitDone = false;
  std::terminate_handler previousTerminate = nullptr;
};

Guard g;

constexpr int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGPIPE};
struct sigaction previous[NSIG];
bool handled[NSIG];

// A short write goes on from where it ended and EINTR is retried; other errors give up, since a
// handler has nobody to report to.
void WriteAll(int fd, const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<std::size_t>(w);
  }
}

void Wake(char c) {
  if (g.wakeFd >= 0) {
    ssize_t ignored = ::write(g.wakeFd, &c, 1);
    (void)ignored;
  }
}

void OnFatal(int sig) {
  int saved = errno;
  Restore();
  // The previous action (the default one ends the program) takes the signal
  // as soon as this handler returns; a fault re-executes and faults again.
  ::sigaction(sig, &previous[sig], nullptr);
  handled[sig] = false;
  ::raise(sig);
  errno = saved;
}

void OnStop(int) {
  int saved = errno;
  // Noted before Restore clears the flag, so a terminal that was already given back is not put
  // into raw mode on resume.
  bool wasActive = g.active != 0;
  Restore();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine {};
  ::sigaction(SIGTSTP, &dfl, &mine);
  // SIGTSTP is blocked while its own handler runs; without unblocking it, the raise below would
  // stay pending instead of stopping here.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(SIGTSTP);  // stops here until SIGCONT
  ::sigaction(SIGTSTP, &mine, nullptr);
  if (wasActive) Reenter();
  Wake('c');
  errno = saved;
}

void OnContinue(int) {
  int saved = errno;
  // After a stop by SIGSTOP the shell may have changed the modes.
  if (g.active) ::tcsetattr(g.fd, TCSADRAIN, &g.raw);
  // When OnStop did the stopping, active is still 0 here, so the modes are left to its Reenter,
  // and the pipe can get 'c' twice for one resume.
  Wake('c');
  errno = saved;
}

void OnResize(int) {
  int saved = errno;
  Wake('w');
  errno = saved;
}

void AtExit() { Restore(); }

void OnTerminate() {
  Restore();
  if (g.previousTerminate != nullptr) g.previousTerminate();
  std::abort();
}

void Handle(int sig, void (*handler)(int), bool onlyIfDefault) {
  struct sigaction old {};
  ::sigaction(sig, nullptr, &old);
  if (old.sa_handler == SIG_IGN) return;  // e.g. nohup: leave it ignored
  if (onlyIfDefault && old.sa_handler != SIG_DFL) return;
  struct sigaction sa {};
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  // Saved before the handler goes in, because OnFatal needs it if the signal arrives at once.
  previous[sig] = old;
  handled[sig] = true;
  ::sigaction(sig, &sa, nullptr);
}

}  // namespace

void Install(int ttyFd, const termios& saved, const termios& raw, int wakeFd) {
  g.fd = ttyFd;
  g.wakeFd = wakeFd;
  g.saved = saved;
  g.raw = raw;
  g.active = 1;
  // An atexit registration cannot be withdrawn, so it is made once; after Uninstall it finds
  // active 0 and does nothing.
  if (!g.atexitDone) {
    std::atexit(AtExit);
    g.atexitDone = true;
  }
  g.previousTerminate = std::set_terminate(OnTerminate);
  for (int sig : kFatalSignals) Handle(sig, OnFatal, sig == SIGPIPE);
  Handle(SIGTSTP, OnStop, true);
  Handle(SIGCONT, OnContinue, false);
  Handle(SIGWINCH, OnResize, false);
  g.installed = true;
}

void SetBytes(std::string_view restore, std::string_view resume) {
  // Block the signals while the strings change, so a handler never sees half.
  sigset_t all, old;
  sigfillset(&all);
  ::sigprocmask(SIG_BLOCK, &all, &old);
  // Longer strings are cut: of 1500 bytes the first 1024 are kept.
  g.restoreLen = std::min(restore.size(), kMaxBytes);
  std::memcpy(g.restore, restore.data(), g.restoreLen);
  g.resumeLen = std::min(resume.size(), kMaxBytes);
  std::memcpy(g.resume, resume.data(), g.resumeLen);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void SetLinuxConsole(bool on) { g.linuxConsole = on; }

void Restore() {
  if (!g.active) return;
  // Cleared before the output, so a handler that interrupts it does not start a second restore.
  g.active = 0;
  if (g.linuxConsole) ::ioctl(g.fd, KIOCSOUND, 0);
  WriteAll(g.fd, g.restore, g.restoreLen);
  ::tcsetattr(g.fd, TCSAFLUSH, &g.saved);
}

void Reenter() {
  if (g.active || g.fd < 0) return;
  ::tcsetattr(g.fd, TCSAFLUSH, &g.raw);
  WriteAll(g.fd, g.resume, g.resumeLen);
  g.active = 1;
}

void Uninstall() {
  Restore();
  if (!g.installed) return;
  for (int sig = 1; sig < NSIG; ++sig) {
    if (handled[sig]) {
      ::sigaction(sig, &previous[sig], nullptr);
      handled[sig] = false;
    }
  }
  std::set_terminate(g.previousTerminate);
  g.installed = false;
  g.wakeFd = -1;
}

bool Active() { return g.active != 0; }

}  // namespace hydrel::terminal_guard
