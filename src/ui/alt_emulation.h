// The key queue of a console, with the emulated Alt key for terminals that
// deliver an Alt chord as one event and know no Alt release (console.md,
// section 2). Used by ScriptConsole (chord-only mode, and F10 in both modes)
// and by TerminalConsole. Driven by an explicit clock so that it is tested
// without a real one. Internal to the console layer.
//
// What a program sees, poll by poll (a poll is one ReadKeyNow call):
// - A plain key is queued and delivered in order.
// - An Alt chord k (0, Alt scan code): AltDown() becomes true and k is withheld;
//   KeysWaiting() counts it and Flush() drops it. k is delivered by the first
//   poll that comes after at least one poll has returned "" in this state and
//   at least T1 after the chord began. AltDown() stays true until at least one
//   more poll after the delivery and T2; then a poll that returns "" releases
//   it. Chords that arrive while Alt is still down are delivered behind it with
//   no new withholding and keep Alt down.
// - A tap (F10): AltDown() true for at least two polls and T1 with no key, then
//   a poll that returns "" releases it.
// - Keys that arrive while a chord or a tap is being played out wait behind it
//   as not yet typed: KeysWaiting() does not count them, and they are delivered
//   only after the release has been seen by one poll. A chord or tap that
//   arrives behind plain keys begins only at the poll after the last of them
//   was read, so the program never reads a plain key while the emulated Alt is
//   down.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace hydrel {

class AltEmulation {
 public:
  using Micros = std::int64_t;  // clock value in microseconds (any origin)
  static constexpr Micros kT1 = 55'000;  // one clock tick: Alt seen down before the key
  static constexpr Micros kT2 = 55'000;  // Alt still down after the key

  // Scan codes that never reach the key queue: F11/F12 (133/134),
  // Ctrl+Up/Down (141/145), Alt+arrows/Home/End/PgUp/PgDn/Ins/Del (151..163).
  static bool KeptOffQueue(std::uint8_t scanCode);

  // Input side. key is a PC key: one character, or "\0" + scan code.
  void PushKey(const std::string& key, Micros now);
  void PushChord(const std::string& key, Micros now);  // an Alt chord (0, Alt scan code)
  void PushTap(Micros now);                             // F10: a clean tap of Alt

  // One ReadKeyNow: the key it returns, or "".
  std::string Poll(Micros now);

  bool AltDown() const;
  int KeysWaiting() const;
  void Flush();           // drops every queued key, withheld ones included
  bool Empty() const { return queue_.empty(); }  // nothing queued at all
  bool Active() const;    // Alt is being played out (polls change the state)
  // The earliest clock value at which a poll can make progress by time alone,
  // or -1 when only input can.
  Micros NextDeadline() const;

 private:
  enum class Kind { Plain, Chord, Tap };
  enum class Phase {
    Idle,      // Alt up
    Withhold,  // Alt down, the chord at the head of the queue withheld
    Hold,      // Alt down after the chord was delivered
    Tap,       // Alt down for a tap, no key
    Gap,       // Alt just released: one poll passes before keys behind show
  };
  struct Entry {
    std::string key;
    Kind kind;
  };
  void StartHead(Micros now);  // in Idle, begins the machine for a chord or tap at the head

  std::deque<Entry> queue_;
  Phase phase_ = Phase::Idle;
  Micros since_ = 0;  // start of the phase (or of the last delivery in Hold)
  int polls_ = 0;     // polls that returned "" in this phase
};

}  // namespace hydrel
