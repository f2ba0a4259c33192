// Terminal bytes -> PC keys and console events, as a table.
#include "ui/terminal_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hydrel {
namespace {

// Events in a short text form; Modifiers events only when asked for.
std::string Show(const InputEvent& e) {
  using T = InputEvent::Type;
  auto key = [](const std::string& k) {
    if (k.size() == 2 && k[0] == '\0') return "ext " + std::to_string(static_cast<unsigned char>(k[1]));
    return "key " + std::to_string(static_cast<unsigned char>(k[0]));
  };
  switch (e.type) {
    case T::Key: return key(e.key);
    case T::AltKey: return "alt " + std::to_string(static_cast<unsigned char>(e.key[1]));
    case T::AltTap: return "tap";
    case T::AltPress: return "alt-press";
    case T::AltRelease: return "alt-release";
    case T::Modifiers: return "mods " + std::to_string(e.value);
    case T::Mouse: {
      static const char* kAction[] = {"?", "press", "release", "motion", "release-all"};
      return std::string("mouse ") + kAction[e.value] + " " + std::to_string(e.value2) + " at " +
             std::to_string(e.col) + "," + std::to_string(e.row);
    }
    case T::FocusIn: return "focus-in";
    case T::FocusOut: return "focus-out";
    case T::Interrupt: return "interrupt";
    case T::Redraw: return "redraw";
    case T::KittyFlags: return "kitty-flags " + std::to_string(e.value);
    case T::DeviceAttributes: return "da1";
    case T::ModeReport: return "mode " + std::to_string(e.value) + "=" + std::to_string(e.value2);
  }
  return "?";
}

std::vector<std::string> Decode(const std::string& bytes, bool withMods = false, bool utf8 = true) {
  InputDecoder d;
  d.SetUtf8(utf8);
  std::vector<InputEvent> ev;
  d.Feed(bytes, 0, ev);
  d.Expire(1'000'000, ev);  // long after: any incomplete sequence is resolved
  std::vector<std::string> out;
  for (const InputEvent& e : ev)
    if (withMods || e.type != InputEvent::Type::Modifiers) out.push_back(Show(e));
  return out;
}

using V = std::vector<std::string>;

struct Case {
  const char* name;
  std::string bytes;
  V expect;
};

const Case kCases[] = {
    // Plain keys.
    {"printable", "aZ1 ~", {"key 97", "key 90", "key 49", "key 32", "key 126"}},
    {"enter, tab, backspace both ways", "\r\t\x7f\x08", {"key 13", "key 9", "key 8", "key 8"}},
    {"ctrl letters", "\x01\x1a", {"key 1", "key 26"}},
    {"ctrl+L redraws, NUL dropped", std::string("\x0c\0", 2), {"redraw"}},
    {"lone esc after the timeout", "\x1b", {"key 27"}},
    {"esc esc", "\x1b\x1b", {"key 27", "key 27"}},
    // Cursor and editing keys, every form.
    {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {"ext 72", "ext 80", "ext 77", "ext 75"}},
    {"arrows SS3", "\x1bOA\x1bOD", {"ext 72", "ext 75"}},
    {"home end xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {"ext 71", "ext 79", "ext 71", "ext 79"}},
    {"home end tilde and rxvt", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {"ext 71", "ext 79", "ext 71", "ext 79"}},
    {"pgup pgdn ins del", "\x1b[5~\x1b[6~\x1b[2~\x1b[3~", {"ext 73", "ext 81", "ext 82", "ext 83"}},
    {"shift+tab", "\x1b[Z", {"ext 15"}},
    {"esc tab as shift+tab", "\x1b\t", {"ext 15"}},
    {"ctrl left right end", "\x1b[1;5D\x1b[1;5C\x1b[1;5F", {"ext 115", "ext 116", "ext 117"}},
    {"rxvt ctrl arrows and ctrl end", "\x1bOd\x1bOc\x1b[8^", {"ext 115", "ext 116", "ext 117"}},
    {"ctrl home pgup pgdn", "\x1b[1;5H\x1b[5;5~\x1b[6;5~", {"ext 119", "ext 132", "ext 118"}},
    {"shift arrows are plain arrows", "\x1b[1;2A\x1b[b", {"ext 72", "ext 80"}},
    // Function keys.
    {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {"ext 59", "ext 60", "ext 61", "ext 62"}},
    {"F1-F5 tilde (rxvt, PuTTY)", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
     {"ext 59", "ext 60", "ext 61", "ext 62", "ext 63"}},
    {"F1-F5 Linux console", "\x1b[[A\x1b[[B\x1b[[E", {"ext 59", "ext 60", "ext 63"}},
    {"F6-F9", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~", {"ext 64", "ext 65", "ext 66", "ext 67"}},
    {"F10 is the Alt tap", "\x1b[21~", {"tap"}},
    {"shift and ctrl F keys", "\x1b[1;2P\x1b[21;2~\x1b[1;5P\x1b[21;5~", {"ext 84", "ext 93", "ext 94", "ext 103"}},
    // Alt chords.
    {"alt letters and digits", "\x1bp\x1b" "C\x1b" "1\x1b" "0", {"alt 25", "alt 46", "alt 120", "alt 129"}},
    {"alt+O alone is resolved by the timeout", "\x1bO", {"alt 24"}},
    {"kitty Alt + an accented key by its base-layout key", "\x1b[233::101;3u", {"alt 18"}},
    // Kept off the queue.
    {"F11 F12", "\x1b[23~\x1b[24~", {}},
    {"ctrl up down", "\x1b[1;5A\x1b[1;5B", {}},
    {"alt arrows home end pgup pgdn ins del",
     "\x1b[1;3A\x1b[1;3B\x1b[1;3C\x1b[1;3D\x1b[1;3H\x1b[1;3F\x1b[5;3~\x1b[6;3~\x1b[2;3~\x1b[3;3~", {}},
    {"alt F keys", "\x1b[1;3P\x1b[15;3~\x1b[21;3~", {}},
    {"rxvt esc-prefixed arrows", "\x1b\x1b[A\x1b\x1bOB", {}},
    {"alt punctuation", "\x1b;\x1b-", {}},
    {"esc [ alone (Alt+[)", "\x1b[", {}},
    // Mouse.
    {"SGR press drag release", "\x1b[<0;10;5M\x1b[<32;11;6M\x1b[<0;11;6m",
     {"mouse press 1 at 10,5", "mouse motion 1 at 11,6", "mouse release 1 at 11,6"}},
    {"SGR right and middle", "\x1b[<2;1;1M\x1b[<1;2;2M", {"mouse press 2 at 1,1", "mouse press 4 at 2,2"}},
    {"SGR wheel ignored", "\x1b[<64;1;1M\x1b[<65;1;1M", {}},
    {"X10 press and release", "\x1b[M *%\x1b[M#*%", {"mouse press 1 at 10,5", "mouse release-all 0 at 10,5"}},
    // Paste: printable characters only, controls and escapes dropped.
    {"bracketed paste", "\x1b[200~ab\x1b\r\tc\x1b[201~d", {"key 97", "key 98", "key 99", "key 100"}},
    {"paste keeps no keys", "\x1b[200~\x1b[A\x1b[201~", {"key 91", "key 65"}},
    // Focus and replies.
    {"focus", "\x1b[I\x1b[O", {"focus-in", "focus-out"}},
    {"replies", "\x1b[?31u\x1b[?2026;2$y\x1b[?62;22c\x1b[>1;2c", {"kitty-flags 31", "mode 2026=2", "da1"}},
    // Kitty keyboard protocol.
    {"kitty esc enter tab backspace", "\x1b[27u\x1b[13u\x1b[9u\x1b[127u\x1b[9;2u",
     {"key 27", "key 13", "key 9", "key 8", "ext 15"}},
    {"kitty alt press and release", "\x1b[57443u\x1b[57443;1:3u\x1b[57449;3u\x1b[57449;3:2u\x1b[57449;1:3u",
     {"alt-press", "alt-release", "alt-press", "alt-release"}},
    {"kitty Alt+c press and its release", "\x1b[99;3u\x1b[99;3:3u", {"alt 46"}},
    {"kitty base layout key (Cyrillic)", "\x1b[1089::99;3u", {"alt 46"}},
    {"kitty text field and shifted key", "\x1b[97;;97u\x1b[97:65;2;65u\x1b[49:33;2u", {"key 97", "key 65", "key 33"}},
    {"kitty ctrl+c interrupts, other ctrl letters", "\x1b[99;5u\x1b[97;5u", {"interrupt", "key 1"}},
    {"kitty repeat is a press, release dropped", "\x1b[97;1:2u\x1b[97;1:3u", {"key 97"}},
    {"kitty keypad", "\x1b[57399u\x1b[57408u\x1b[57409u\x1b[57414u\x1b[57417u\x1b[57426u",
     {"key 48", "key 57", "key 46", "key 13", "ext 75", "ext 83"}},
    {"kitty function key release dropped", "\x1b[1;1:3A\x1b[13;1:3~", {}},
    {"kitty shift and ctrl modifier keys ignored", "\x1b[57441;2u\x1b[57442;5u\x1b[57453u", {}},
    {"kitty caps lock masked off", "\x1b[97;65u", {"key 97"}},
    {"modifyOtherKeys alt+x", "\x1b[27;3;120~", {"alt 45"}},
    // Only ASCII is typed text: any other character is no key at all, least
    // of all an Alt chord (U+00F1 = 0x80 | 'q', U+00D6 = 0x80 | 'V').
    {"accented letters and the degree sign", "\xc3\xb1\xc3\x96\xc3\xa9\xc2\xb0", {}},
    {"other non-ASCII text", "\xc2\xbd\xe2\x89\xa5\xf0\x9f\x98\x80", {}},
    {"the keys around a dropped character still count", "a\xc3\xa9" "b", {"key 97", "key 98"}},
    {"non-ASCII in kitty and modifyOtherKeys events", "\x1b[233;;233u\x1b[97;;233u\x1b[27;1;233~", {}},
    {"stray high bytes", "\xb0\xe9\xff", {}},
    {"Alt + an accented letter by the Esc prefix: no key, no Esc", "\x1b\xc3\xa9\x1b\xe9", {}},
    {"broken UTF-8 lead dropped", "\xe2z", {"key 122"}},
};

TEST(Decoder, Table) {
  for (const Case& c : kCases) {
    EXPECT_EQ(Decode(c.bytes), c.expect) << c.name;
  }
}

TEST(Decoder, KittyEventsCarryTheirModifiers) {
  EXPECT_EQ(Decode("\x1b[97;3u\x1b[A\x1b[1;3:3B", true), (V{"mods 2", "alt 30", "mods 0", "ext 72", "mods 2"}));
}

// Kitty-protocol bursts, every event of a chord in one read: decoded in the
// order typed, each key behind the Alt state it came with.
TEST(Decoder, KittyBurstsKeepTheirOrder) {
  const std::string press = "\x1b[57443u", release = "\x1b[57443;3:3u";
  const std::string p = "\x1b[112;3u\x1b[112;3:3u";
  EXPECT_EQ(Decode(press + p + release, true),
            (V{"alt-press", "mods 2", "alt 25", "mods 2", "alt-release"}));
  EXPECT_EQ(Decode(press + release, true), (V{"alt-press", "alt-release"}));
  EXPECT_EQ(Decode(press + p + release + press + "\x1b[99;3u" + release),
            (V{"alt-press", "alt 25", "alt-release", "alt-press", "alt 46", "alt-release"}));
  EXPECT_EQ(Decode(press + p + release + "\x1b[49u\x1b[49;1:3u2", true),
            (V{"alt-press", "mods 2", "alt 25", "mods 2", "alt-release", "mods 0", "key 49",
               "mods 0", "key 50"}));
  EXPECT_EQ(Decode(press + "\x1b[O"), (V{"alt-press", "focus-out"}));
}

// A control sequence longer than the cap is passed over whole, however it
// arrives, and the bytes after it decode as usual.
TEST(Decoder, OverlongSequencesAreDroppedWhole) {
  const std::size_t cap = InputDecoder::kMaxSequence;
  auto csi = [](std::size_t length, char fill) {  // Esc [ fill... A, length bytes in all
    return "\x1b[" + std::string(length - 3, fill) + "A";
  };
  EXPECT_EQ(Decode(csi(cap, '0') + "x"), (V{"ext 72", "key 120"}));  // at the cap: Up
  EXPECT_EQ(Decode(csi(cap + 1, '0') + "x"), (V{"key 120"}));
  EXPECT_EQ(Decode(csi(cap + 1, ';') + "\x1b[B"), (V{"ext 80"}));
  // A byte that cannot be part of it ends it and is input of its own.
  EXPECT_EQ(Decode("\x1b[" + std::string(cap, '1') + "\ry"), (V{"key 13", "key 121"}));
  EXPECT_EQ(Decode("\x1bO" + std::string(cap, '5') + "Pz"), (V{"key 122"}));
  // Found by the decoder fuzz target: a sequence of 740 bytes fed one byte at
  // a time was held back in full.
  std::string found = std::string(5, '\0') + "\x1b[";
  for (int k = 0; k < 32; ++k) found += "25;992;;;;;,&;;;;;7;6;1";
  found += std::string("2~@\0\x06" "7~\r", 8);
  InputDecoder d;
  std::vector<InputEvent> ev;
  for (char c : found) {
    d.Feed(std::string_view(&c, 1), 0, ev);
    ASSERT_LE(d.PendingBytes(), cap);
  }
  EXPECT_EQ(Decode(found), (V{"key 64", "key 6", "key 55", "key 126", "key 13"}));
}

// Four megabytes of a sequence that never ends, in reads of 4 KiB: nothing is
// held beyond the cap, and once it stops the timeout ends it, so the next key
// is a key.
TEST(Decoder, ASequenceThatNeverEndsHoldsNothing) {
  InputDecoder d;
  std::vector<InputEvent> ev;
  d.Feed("\x1b[", 0, ev);
  const std::string chunk(4096, ';');
  for (int k = 0; k < 1024; ++k) {
    d.Feed(chunk, k * 100, ev);
    ASSERT_LE(d.PendingBytes(), InputDecoder::kMaxSequence);
  }
  EXPECT_TRUE(ev.empty());
  ASSERT_GE(d.Deadline(), 0);
  const InputDecoder::Micros later = d.Deadline();
  d.Expire(later, ev);
  EXPECT_EQ(d.Deadline(), -1);
  d.Feed("5", later, ev);
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(ev[0].key, "5");
}

TEST(Decoder, HighBytesOutsideUtf8AreNoKeys) {
  // Latin-1 "ð", "ã": characters of an 8-bit locale, not Meta + p, c.
  EXPECT_EQ(Decode("\xf0\xe3z", false, false), (V{"key 122"}));
}

TEST(Decoder, EscTimeout) {
  InputDecoder d;
  d.SetEscTimeout(50'000);
  std::vector<InputEvent> ev;
  d.Feed("\x1b", 1'000, ev);
  EXPECT_TRUE(ev.empty());
  EXPECT_EQ(d.Deadline(), 51'000);
  d.Expire(50'999, ev);
  EXPECT_TRUE(ev.empty());
  d.Feed("x", 20'000, ev);  // in time: Alt+X
  ASSERT_EQ(ev.size(), 1u);
  EXPECT_EQ(Show(ev[0]), "alt 45");
  EXPECT_EQ(d.Deadline(), -1);

  ev.clear();
  d.Feed("\x1b", 100'000, ev);
  d.Expire(150'000, ev);  // timed out: the Esc key
  d.Feed("x", 160'000, ev);
  ASSERT_EQ(ev.size(), 2u);
  EXPECT_EQ(Show(ev[0]), "key 27");
  EXPECT_EQ(Show(ev[1]), "key 120");
}

TEST(Decoder, SequencesSplitAcrossReads) {
  const std::string seq = "\x1b[1;5D\x1b[<0;10;5M\x1b[99;3u\x1b[M *%\x1b[200~hi\x1b[201~\xe2\x89\xa5z";
  for (std::size_t cut = 1; cut < seq.size(); ++cut) {
    InputDecoder d;
    std::vector<InputEvent> ev;
    d.Feed(seq.substr(0, cut), 0, ev);
    d.Feed(seq.substr(cut), 1'000, ev);
    std::vector<std::string> got;
    for (const InputEvent& e : ev)
      if (e.type != InputEvent::Type::Modifiers) got.push_back(Show(e));
    EXPECT_EQ(got, (V{"ext 115", "mouse press 1 at 10,5", "alt 46", "mouse press 1 at 10,5",
                      "key 104", "key 105", "key 122"}))
        << "cut at " << cut;
  }
}

TEST(Decoder, PasteIsCapped) {
  std::string paste = "\x1b[200~" + std::string(InputDecoder::kPasteCap + 100, 'a') + "\x1b[201~b";
  auto got = Decode(paste);
  EXPECT_EQ(got.size(), InputDecoder::kPasteCap + 1);
  EXPECT_EQ(got.back(), "key 98");
}

}  // namespace
}  // namespace hydrel
