// The headless console for tests: no terminal at all. It is built into a
// library of its own (hydrel_script_console) that the tests, the soak run and
// the fuzz targets link, never the program. A test queues keys, Alt
// presses and releases, mouse events and pauses; the program reads them one
// step at a time as it polls, on a virtual clock that advances by itself while
// the program waits, so tests never sleep. The screen is read back as rows of
// text and attributes.
//
// Semantics (the contract screen tests rely on):
// - Screen: 80 x 25 cells {code-page byte, attribute}, initially blanks in
//   attribute 7; every Console service works on it, every write and rectangle
//   service is clipped to the screen (ReadScreen returns only the cells on the
//   screen; CellAttr/CellChar outside it give 7 / ' '). The cursor starts at
//   (1, 1), visible, shape 6..7 (12..13 in monochrome). SaveRect word =
//   char | attr << 8.
// - Steps are taken in order when the program polls input: at the start of
//   each ReadKeyNow call (and on every poll WaitKey makes while it waits), at
//   most one step (or one burst of steps) per call, once its time has come. A key step puts its key
//   on the key queue and the same call returns it (if the queue was empty).
//   Alt and mouse steps change the Alt and mouse state; that call returns ""
//   unless a key was already waiting.
// - Virtual clock: each poll that returns "" advances it by 10 ms; Play
//   advances it by the notes' lengths. Pause(ms) holds the following steps
//   until the clock has advanced ms. Ticks() = floor(seconds since midnight x
//   1193182 / 65536); the clock (and Today) wraps at midnight.
// - Wait loops: a program may also wait by calling KeysWaiting() repeatedly
//   while it returns 0, or MouseState() repeatedly while a button is held
//   (with no ReadKeyNow in between). From the third such call on, each call
//   counts as one poll: it takes a due step, or advances the clock 10 ms.
// - Alt, true-Alt mode (options.trueAlt): AltChord(c) queues AltPress, the key
//   (0, AltScanCode(c)), a pause of 55 ms (Alt still held, so the program sees
//   Alt down with no key once more) and AltRelease. AltTap() queues AltPress,
//   AltRelease. The Alt events and the keys go through the console's key
//   queue (ui/alt_emulation.h), which plays a burst of them back as typed;
//   FocusOut() while Alt is held ends the hold with AltHoldLost() true. Chord-only mode: AltChord(c) arrives as one chord and goes
//   through the console's Alt emulation (ui/alt_emulation.h: AltDown() true,
//   the key withheld for at least one empty poll and 55 ms, released one poll
//   and 55 ms after it was read); AltPress/AltRelease are ignored, as such a
//   terminal cannot see them; AltTap() is F10. In both modes Ext(scan::F10) is
//   the synthetic Alt tap (AltDown() true for two polls and 55 ms, no key).
//   Ext() of a code the PC keyboard never delivers (133, 134, 141, 145,
//   151..163) is dropped.
// - WaitKey() flushes the key queue, then polls until a key arrives; it
//   returns the key's code or minus its scan code.
// - When every step has been taken and the key queue is empty, the program
//   may poll empty for a grace of 100 polls (1 s virtual); the next poll throws
//   ScriptExhausted, which unwinds the screen loop back to the test. The test
//   then reads the screen.
// - ScriptHang is thrown when the program makes 2,000,000 console calls
//   without a ReadKeyNow, WaitKey or KeysWaiting call in between, or when the
//   virtual clock passes the hang limit (Play) without input being read.
// - Notes() records every note played. CommandLine() is the options' command
//   line upper-cased with leading blanks removed. DisplayType() is 7 (colour)
//   or 1, ScreenRows() 25, SystemVersion() 500, MouseInit() true when
//   options.mouse. Without a mouse every mouse query reports 0 and mouse
//   steps do nothing. Mouse positions are driver pixels, (col - 1) * 8 and
//   (row - 1) * 8, kept inside MouseLimit. A press counts for MousePresses; a
//   move while a button is held is a drag.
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
  // The window loses the focus (true-Alt mode; a terminal without Alt
  // releases reports nothing the program uses).
  void FocusOut();
  // The steps queued between BeginBurst and EndBurst arrive together, taken
  // by one poll, as the events a terminal delivers in one read: the console
  // plays them back in order and at a person's pace. Pauses inside a burst
  // (the one in AltChord too) are left out.
  void BeginBurst();
  void EndBurst();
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
  std::string Screen() const;                           // the 25 rows, each ended by '\n'

  // ---- Console.
  int DisplayType() const override;
  int ScreenRows() const override;
  int SystemVersion() const override;
  std::string CommandLine() const override;
  std::string ReadKeyNow() override;
  int WaitKey() override;
  int KeysWaiting() override;
  void FlushKeys() override;
  bool AltDown() override;
  bool AltHoldLost() override;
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
  void WakeAt(double timeOfDay) override;
  void Play(const std::vector<Note>& notes) override;
  void Flush() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hydrel
