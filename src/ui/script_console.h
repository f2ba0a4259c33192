// The headless console for tests: no terminal at all. A test queues keys, Alt
// presses and releases, mouse events and pauses; the program reads them one
// step at a time as it polls, on a virtual clock that advances by itself while
// the program waits, so tests never sleep. The screen is read back as rows of
// text and attributes.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "ui/console.h"

namespace hydrel {

// Thrown from an input call when the script has run out and the program keeps
// waiting for input: it unwinds the screen loop back to the test.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("script exhausted") {}
};

// Thrown when the virtual clock has advanced by more than the hang limit
// without the program asking for input.
struct ScriptHang : std::runtime_error {
  explicit ScriptHang(const std::string& what) : std::runtime_error(what) {}
};

struct ScriptOptions {
  bool colour = true;       // display type 7, else 1
  bool mouse = true;        // a mouse is present
  // true: the Alt key's own press and release are reported (kitty protocol,
  // Linux console). false: Alt only arrives inside chords, F10 is the Alt tap,
  // and the console's chord emulation plays them out.
  bool trueAlt = true;
  std::string commandLine;  // as typed; the console upper-cases it
  double startTime = 9 * 3600.0;  // seconds since midnight
  int year = 2026, month = 12, day = 22;
};

class ScriptConsole : public Console {
 public:
  explicit ScriptConsole(ScriptOptions options = {});
  ~ScriptConsole() override;

  // ---- Script. Each queued step is taken when the program polls input.
  void Type(std::string_view text);        // ordinary characters, one key each
  void Key(char c);                        // one ordinary key (Enter is '\r', Esc '\x1b')
  void Ext(std::uint8_t scanCode);         // one extended key
  // Alt + a letter or digit as a person would do it: Alt goes down, the key
  // arrives while it is held, Alt goes up. In chord-only mode it arrives as
  // one chord and the console's emulation plays it out.
  void AltChord(char c);
  void AltPress();                         // Alt goes down (true-Alt mode)
  void AltRelease();
  void AltTap();                           // press and release with no key; F10 in chord-only mode
  void MouseMove(int row, int col);        // cells, 1-based
  void MousePress(int row, int col, int button = 1);
  void MouseRelease(int row, int col, int button = 1);
  void Pause(int ms);                      // nothing happens for ms of virtual time
  bool ScriptDone() const;                 // every queued step has been taken
  // Virtual time the program may run without asking for input before
  // ScriptHang is thrown (default 60 s).
  void SetHangLimit(double seconds);

  // ---- Reading back.
  std::string Row(int row) const;                       // 80 code-page bytes
  std::string Text(int row, int col, int length) const;
  int Attr(int row, int col) const;
  const std::vector<Note>& Notes() const;               // every note played
  void ClearNotes();
  double Now() const;                                   // virtual seconds since midnight

  // ---- Console.
  void PrintAt(std::string_view text, int row, int col, int attr) override;
  void PrintAtCursor(std::string_view text, int attr) override;
  std::string ReadScreen(int row, int col, int length) const override;
  int CellAttr(int row, int col) const override;
  char CellChar(int row, int col) const override;
  void ClearRect(int top, int left, int bottom, int right, int attr) override;
  void PaintRect(int top, int left, int bottom, int right, int attr) override;
  void DrawBox(int top, int left, int bottom, int right, int style, int attr) override;
  std::vector<std::uint16_t> SaveRect(int top, int left, int bottom, int right) const override;
  void RestoreRect(int top, int left, int bottom, int right,
                   const std::vector<std::uint16_t>& cells) override;
  void SetColour(int fg, int bg) override;
  int CurrentAttr() const override;
  void ClearScreen() override;
  void SetCursor(int row, int col) override;
  int CursorRow() const override;
  int CursorCol() const override;
  void ShowCursor(bool visible) override;
  bool CursorVisible() const override;
  void SetCursorShape(int firstLine, int lastLine) override;
  void CursorShape(int& firstLine, int& lastLine) const override;
  int DisplayType() const override;
  int ScreenRows() const override;
  int SystemVersion() const override;
  std::string CommandLine() const override;
  std::string ReadKeyNow() override;
  int WaitKey() override;
  int KeysWaiting() override;
  void FlushKeys() override;
  bool AltDown() override;
  bool MouseInit() override;
  void MouseShow() override;
  void MouseHide() override;
  void MouseState(int& x, int& y, int& buttons) override;
  void MousePresses(int button, int& count, int& x, int& y, int& buttons) override;
  void MouseLimit(int top, int left, int bottom, int right) override;
  void MouseSaveState() override;
  void MouseRestoreState() override;
  std::uint32_t Ticks() override;
  double TimeOfDay() override;
  void Today(int& year, int& month, int& day) override;
  void Play(const std::vector<Note>& notes) override;
  void Flush() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hydrel
