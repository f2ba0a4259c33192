// Gives the terminal back intact however the program ends: one idempotent,
// async-signal-safe restore (a precomputed byte string written with write(),
// then tcsetattr) on normal exit, atexit, std::terminate, the terminating
// signals and the crash signals (restore, then the signal's previous action:
// the default one ends the program, keeping the core dump). SIGTSTP restores
// and stops; on SIGCONT raw mode and the modes are sent again. SIGWINCH and
// SIGCONT are reported through a wake pipe ('w' resize, 'c' resumed).
//
// Process-wide by nature (signal handlers cannot reach an object), so it
// holds one terminal at a time. Internal to the console layer.
#pragma once

#include <termios.h>

#include <string_view>

namespace hydrel::terminal_guard {

// ttyFd: the terminal (output and termios); saved: the modes to give back;
// raw: the modes the console runs in; wakeFd: the write end of the wake pipe.
void Install(int ttyFd, const termios& saved, const termios& raw, int wakeFd);
// The bytes that undo the console's modes, and the bytes that set them again
// after a resume (each at most 1 KiB).
void SetBytes(std::string_view restore, std::string_view resume);
// Also silences the Linux console's speaker on restore.
void SetLinuxConsole(bool on);
// Restores the terminal if it is in the console's modes (idempotent, safe in
// a signal handler).
void Restore();
// Raw mode and the console's modes again (after a restore).
void Reenter();
// Restores, and removes the handlers.
void Uninstall();
bool Active();

}  // namespace hydrel::terminal_guard
