// Fuzzes the number text and display-mask formatting: any double (NaN,
// infinities and subnormals included) into any mask, and any text into any
// mask. What must hold:
// - the result is exactly as long as the mask, whatever the text;
// - no text spells "nan" or "inf";
// - the fast route of FormatValue gives the same text as the text route
//   FormatWithMask(NumberToText(v)), and AppendFormattedValue agrees with both;
// - on a mask of "#" and at most one ".", a result that is not an overflow
//   lies within half a unit of its last digit of the value, with the point
//   where the mask has it, and an overflow ("%" first) happens only when the
//   rounded number and its sign need more integer positions than the mask has;
// - in plain notation, NumberToText reads back as exactly the same double.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "units/format.h"

using hydrel::fuzz::Require;

namespace {

double PickValue(FuzzedDataProvider& in) {
  const auto mode = in.ConsumeIntegral<std::uint8_t>();
  if (mode & 1) {
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  // A decimal such as 9.995 or -0.0005: the values that sit on rounding
  // boundaries of the masks.
  const auto mantissa = in.ConsumeIntegral<std::int64_t>() % 100'000'000'000LL;
  const int scale = in.ConsumeIntegralInRange<int>(0, 22);
  return static_cast<double>(mantissa) / std::pow(10.0, scale);
}

std::string PickMask(FuzzedDataProvider& in) {
  std::string raw = in.ConsumeRandomLengthString(40);
  for (char& c : raw) {
    const auto b = static_cast<unsigned char>(c);
    if (b % 8 < 6) {
      c = '#';
    } else if (b % 8 == 6) {
      c = '.';
    }  // else: the byte itself, an odd character a mask never has
  }
  return raw;
}

struct Shape {
  bool wellFormed = true;  // only "#" and at most one "."
  int integerPositions = 0, fractionPositions = 0, pointIndex = -1;
};

Shape ShapeOf(const std::string& mask) {
  Shape s;
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == '.') {
      if (s.pointIndex >= 0) s.wellFormed = false;
      if (s.pointIndex < 0) s.pointIndex = static_cast<int>(i);
    } else if (mask[i] != '#') {
      s.wellFormed = false;
    } else if (s.pointIndex >= 0) {
      ++s.fractionPositions;
    } else {
      ++s.integerPositions;
    }
  }
  return s;
}

// Integer positions a magnitude takes with its sign on a mask of
// integerPositions: a zero integer part shows as "0" when the mask has room
// for integer digits at all.
int Needed(double magnitude, bool negative, int integerPositions) {
  int digits = 0;
  while (digits < 400 && magnitude >= std::pow(10.0, digits)) ++digits;
  if (digits == 0 && integerPositions > 0) digits = 1;
  return digits + (negative ? 1 : 0);
}

void CheckValueOnMask(double v, const std::string& mask, const Shape& s, const std::string& r) {
  if (!std::isfinite(v)) {
    Require(r.empty() || r[0] == '%', "a value that is not finite overflows", r);
    return;
  }
  if (mask.empty()) return;
  const double unit = std::pow(10.0, -s.fractionPositions);
  const double magnitude = std::fabs(v);
  const bool negative = v < 0;
  if (r[0] == '%') {
    const double high = magnitude * (1 + 1e-15) + unit / 2;
    Require(Needed(high, negative, s.integerPositions) > s.integerPositions,
            "an overflow only when the number does not fit", mask + " -> " + r);
    return;
  }
  const double low = magnitude * (1 - 1e-15) - unit / 2;
  Require(Needed(std::max(low, 0.0), negative, s.integerPositions) <= s.integerPositions,
          "a number that does not fit overflows", mask + " -> " + r);
  if (s.pointIndex >= 0) Require(r[s.pointIndex] == '.', "the point stays where the mask has it", r);
  // Blanks, an optional "-" right before the first digit, digits and the point.
  std::size_t i = r.find_first_not_of(' ');
  Require(i != std::string::npos, "a number shows at least one character", mask + " -> " + r);
  if (r[i] == '-') ++i;
  for (; i < r.size(); ++i) {
    Require((r[i] >= '0' && r[i] <= '9') || r[i] == '.', "only digits after the sign", r);
  }
  const double shown = hydrel::TextValue(r);
  Require(std::fabs(shown - v) <= unit / 2 + magnitude * 1e-15 + 1e-300,
          "the shown number is the value rounded to the mask", mask + " -> " + r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const double v = PickValue(in);
  const std::string mask = PickMask(in);
  const std::string anyText = in.ConsumeRandomLengthString(600);
  const bool trimLeft = in.ConsumeBool();

  const std::string text = hydrel::NumberToText(v);
  Require(!hydrel::fuzz::SpellsNonFinite(text), "NumberToText never spells nan or inf", text);
  if (std::isfinite(v)) {
    Require(text.size() >= 2 && (text[0] == ' ' || text[0] == '-'),
            "a number text starts with its sign or a blank", text);
    const double m = std::fabs(v);
    if (m >= 1e-5 && m < 1e17) {
      Require(hydrel::TextValue(text) == v, "plain number text reads back exactly", text);
    }
  }

  const std::string viaText = hydrel::FormatWithMask(text, mask);
  const std::string direct = hydrel::FormatValue(v, mask);
  Require(viaText.size() == mask.size(), "FormatWithMask is as long as its mask", viaText);
  Require(direct == viaText, "FormatValue agrees with the text route", direct + " | " + viaText);
  Require(!hydrel::fuzz::SpellsNonFinite(direct), "a formatted value never spells nan or inf",
          direct);

  std::string appended = "x";
  hydrel::AppendFormattedValue(appended, v, mask, trimLeft);
  Require(appended == "x" + (trimLeft ? hydrel::TrimLeft(direct) : direct),
          "AppendFormattedValue appends what FormatValue gives", appended);

  const Shape shape = ShapeOf(mask);
  if (shape.wellFormed) CheckValueOnMask(v, mask, shape, direct);

  // Any text at all still fills exactly the mask.
  const std::string laid = hydrel::FormatWithMask(anyText, mask);
  Require(laid.size() == mask.size(), "any text laid into a mask keeps its width", anyText);
  const double read = hydrel::TextValue(anyText);
  if (anyText.size() <= 300) Require(std::isfinite(read), "TextValue of a short text is finite", anyText);
  return 0;
}
