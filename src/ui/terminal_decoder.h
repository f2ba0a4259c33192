// Decodes the bytes a terminal sends into PC keys and console events:
// xterm and most emulators, the Linux console, tmux, rxvt, the kitty keyboard
// protocol (CSI u with event types and Alt press/release), SGR and X10 mouse
// reports, bracketed paste (typed as printable characters), focus reports and
// the replies to the console's queries. A lone Esc is told from an
// Esc-prefixed key by a timeout that the caller drives with Expire(). Fed with
// explicit clock values, so it is tested without a terminal. Internal to the
// console layer.
//
// Only ASCII is typed text: any other character (an accented letter, the
// degree sign) gives no key, and a byte with the eighth bit set is never
// read as Meta; Alt + key comes as an Esc prefix or a kitty event.
//
// Kept off the key queue: F11/F12, Ctrl+Up/Down, Ctrl+Ins/Del, and Alt with
// any key other than a letter or digit (arrows, Home, End, PgUp, PgDn, Ins,
// Del, function keys, punctuation): the menu bar would turn their codes into
// letters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hydrel {

struct InputEvent {
  enum class Type {
    Key,          // key: a PC key ("x", or "\0" + scan code) without Alt
    AltKey,       // key: "\0" + Alt scan code of Alt + letter or digit
    AltTap,       // F10: stands for a clean tap of the Alt key
    AltPress,     // the Alt key itself went down (kitty protocol)
    AltRelease,   // ... and up
    Modifiers,    // value: Shift 1, Alt 2, Ctrl 4 of a key event (kitty: corrects the Alt state)
    Mouse,        // value: a MouseAction, value2: button (1 left, 2 right, 4 middle), col/row cells
    FocusIn,
    FocusOut,
    Interrupt,    // Ctrl+C reported as a key (kitty protocol)
    Redraw,       // Ctrl+L
    KittyFlags,   // value: the keyboard flags in effect (reply to CSI ? u)
    DeviceAttributes,  // the primary device attributes reply (the end of a probe)
    ModeReport,   // value: DEC private mode, value2: its state (reply to DECRQM)
  };
  enum MouseAction { kPress = 1, kRelease = 2, kMotion = 3, kReleaseAll = 4 };

  Type type = Type::Key;
  std::string key;
  int value = 0, value2 = 0;
  int col = 0, row = 0;

  bool operator==(const InputEvent&) const = default;
};

class InputDecoder {
 public:
  using Micros = std::int64_t;
  static constexpr Micros kDefaultEscTimeout = 50'000;
  static constexpr std::size_t kPasteCap = 4096;  // characters typed from one paste
  // The longest control sequence (Esc to the final byte) that is decoded; a
  // longer one is passed over whole, however long it runs, and decoding goes
  // on after its final byte (or after the timeout without one).
  static constexpr std::size_t kMaxSequence = 256;

  void SetEscTimeout(Micros t) { escTimeout_ = t; }
  void SetUtf8(bool utf8) { utf8_ = utf8; }

  // Decodes what it can of the bytes; an incomplete sequence at the end waits
  // for more bytes or for the timeout.
  void Feed(std::string_view bytes, Micros now, std::vector<InputEvent>& out);
  // Once the timeout has passed, resolves an incomplete sequence: a lone Esc
  // is the Esc key, "Esc O" is Alt+O, anything else is dropped.
  void Expire(Micros now, std::vector<InputEvent>& out);
  // When Expire has work to do, or -1.
  Micros Deadline() const {
    return pending_.empty() && !inPaste_ && !skipping_ ? -1 : deadline_;
  }
  // Bytes held back for an incomplete sequence (at most kMaxSequence).
  std::size_t PendingBytes() const { return pending_.size(); }

 private:
  // Decodes one token at pos; returns the bytes used, or 0 when the token is
  // incomplete (and final is false).
  std::size_t Token(std::size_t pos, bool final, std::vector<InputEvent>& out);
  std::size_t Csi(std::size_t pos, bool final, std::vector<InputEvent>& out);
  std::size_t Ss3(std::size_t pos, bool final, std::vector<InputEvent>& out);
  // Passes over a character that is not ASCII (a UTF-8 sequence, or one byte
  // outside UTF-8); 0 while a UTF-8 sequence is still incomplete.
  std::size_t Skip(std::size_t pos, bool final) const;
  std::size_t Paste(std::size_t pos, std::vector<InputEvent>& out);
  // Passes over the rest of a sequence that ran past kMaxSequence.
  std::size_t SkipLong(std::size_t pos);
  void Run(bool final, std::vector<InputEvent>& out);

  std::string pending_;
  Micros deadline_ = -1;
  Micros escTimeout_ = kDefaultEscTimeout;
  bool utf8_ = true;
  bool inPaste_ = false;
  bool skipping_ = false;  // inside a sequence that ran too long
  std::size_t pasted_ = 0;
};

}  // namespace hydrel
