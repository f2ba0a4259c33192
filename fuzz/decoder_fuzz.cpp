// Fuzzes the terminal input decoder: any bytes, cut into chunks that arrive
// with gaps on a fake clock, with the Esc timeout resolved the way the
// console does it (Expire once the deadline has passed). What must hold:
// - every key is a PC key the program can be given: one ASCII byte other
//   than 0 (typed text other than ASCII gives no key), or 0 and a scan code
//   that is neither an Alt code (those come as AltKey events), nor F10 (the
//   Alt tap), nor one of the codes kept off the queue;
// - every AltKey is Alt + a letter or digit; mouse events carry a known
//   action and button;
// - bytes that arrive together decode exactly as the same bytes arriving one
//   at a time at the same moment;
// - whatever came before, once the decoder has been left alone for a while
//   an Enter typed next arrives as Enter: no state swallows keys for ever;
// - the bytes held back for an incomplete sequence never pass the longest
//   control sequence decoded, so a sequence that never ends costs neither
//   memory nor a scan of everything held on each new chunk.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "ui/alt_emulation.h"
#include "ui/console.h"
#include "ui/terminal_decoder.h"

using hydrel::InputDecoder;
using hydrel::InputEvent;
using hydrel::fuzz::Require;

namespace {

constexpr InputDecoder::Micros kLongWait = 10'000'000;  // 10 s of no input

bool IsAltScanCode(std::uint8_t s) {
  return (s >= 16 && s <= 25) || (s >= 30 && s <= 38) || (s >= 44 && s <= 50) ||
         (s >= 120 && s <= 129);
}

std::string Describe(const InputEvent& e) {
  std::string d = "type " + std::to_string(static_cast<int>(e.type)) + " key";
  for (unsigned char c : e.key) d += " " + std::to_string(c);
  return d;
}

void CheckEvent(const InputEvent& e) {
  using T = InputEvent::Type;
  if (e.type == T::Key) {
    Require(e.key.size() == 1 || e.key.size() == 2, "a key is one or two bytes", Describe(e));
    if (e.key.size() == 1) {
      Require(e.key[0] != '\0', "a one-byte key is not a zero byte", Describe(e));
      Require(static_cast<unsigned char>(e.key[0]) < 128, "a one-byte key is ASCII", Describe(e));
    } else {
      Require(e.key[0] == '\0', "a two-byte key starts with a zero byte", Describe(e));
      const auto s = static_cast<std::uint8_t>(e.key[1]);
      Require(!IsAltScanCode(s), "Alt codes come as AltKey events", Describe(e));
      Require(s != hydrel::scan::F10, "F10 comes as the Alt tap", Describe(e));
      Require(!hydrel::AltEmulation::KeptOffQueue(s), "codes kept off the queue stay off",
              Describe(e));
      Require(s < 104 || s > 113, "Alt + a function key gives no key", Describe(e));
    }
  } else if (e.type == T::AltKey) {
    Require(e.key.size() == 2 && e.key[0] == '\0' && IsAltScanCode(static_cast<std::uint8_t>(e.key[1])),
            "an AltKey is Alt + a letter or digit", Describe(e));
  } else if (e.type == T::Mouse) {
    Require(e.value >= InputEvent::kPress && e.value <= InputEvent::kReleaseAll,
            "a mouse event has a known action", Describe(e));
    Require(e.value2 == 0 || e.value2 == 1 || e.value2 == 2 || e.value2 == 4,
            "a mouse event names a known button", Describe(e));
  }
}

// Feeds the chunks on the fake clock; returns the events and the time reached.
std::vector<InputEvent> Timed(const std::vector<std::pair<std::string, int>>& chunks, bool utf8,
                              InputDecoder::Micros timeout, InputDecoder::Micros& now) {
  InputDecoder d;
  d.SetUtf8(utf8);
  d.SetEscTimeout(timeout);
  std::vector<InputEvent> out;
  now = 0;
  for (const auto& [bytes, gapMs] : chunks) {
    now += static_cast<InputDecoder::Micros>(gapMs) * 1000;
    if (d.Deadline() >= 0 && now >= d.Deadline()) d.Expire(now, out);
    d.Feed(bytes, now, out);
    Require(d.PendingBytes() <= InputDecoder::kMaxSequence,
            "no more than one control sequence is held back", bytes);
  }
  now += kLongWait;
  d.Expire(now, out);
  // Left alone that long, the decoder must take the next key as a key.
  const std::size_t before = out.size();
  d.Feed("\r", now, out);
  now += kLongWait;
  d.Expire(now, out);
  bool enter = false;
  for (std::size_t i = before; i < out.size(); ++i) {
    if (out[i].type == InputEvent::Type::Key && out[i].key == "\r") enter = true;
  }
  Require(enter, "an Enter typed after a long pause arrives as Enter");
  return out;
}

std::vector<InputEvent> AllAtOnce(std::string_view bytes, bool utf8, bool oneByOne) {
  InputDecoder d;
  d.SetUtf8(utf8);
  std::vector<InputEvent> out;
  if (oneByOne) {
    for (char c : bytes) {
      d.Feed(std::string_view(&c, 1), 0, out);
      Require(d.PendingBytes() <= InputDecoder::kMaxSequence,
              "no more than one control sequence is held back", bytes);
    }
  } else {
    d.Feed(bytes, 0, out);
  }
  d.Expire(kLongWait, out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const bool utf8 = (flags & 1) == 0;
  const InputDecoder::Micros timeout = (flags & 2) ? 10'000 : InputDecoder::kDefaultEscTimeout;

  // Chunks: a length byte, a gap byte (ms before the chunk arrives; its top
  // bit repeats the bytes 32 times, so that long runs are within reach), bytes.
  std::vector<std::pair<std::string, int>> chunks;
  std::string all;
  std::size_t i = 1;
  while (i < size) {
    const std::size_t length = data[i] % 32;
    const int gap = i + 1 < size ? data[i + 1] % 128 : 0;
    const bool repeat = i + 1 < size && (data[i + 1] & 128) != 0;
    i += 2;
    std::string bytes;
    for (; bytes.size() < length && i < size; ++i) bytes.push_back(static_cast<char>(data[i]));
    if (repeat) {
      const std::string once = bytes;
      for (int k = 1; k < 32; ++k) bytes += once;
    }
    all += bytes;
    chunks.emplace_back(std::move(bytes), gap);
  }

  InputDecoder::Micros now = 0;
  for (const InputEvent& e : Timed(chunks, utf8, timeout, now)) CheckEvent(e);

  const std::vector<InputEvent> whole = AllAtOnce(all, utf8, false);
  const std::vector<InputEvent> single = AllAtOnce(all, utf8, true);
  Require(whole == single, "bytes decode alike whether they come together or one by one", all);
  return 0;
}
