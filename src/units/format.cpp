#include "units/format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hydrel {
namespace {

// 17 significant digits identify every double exactly, so the mask rounding
// below works on the value the calculation produced, not on a shortened copy
// of it: a result a hair below a rounding boundary rounds down, as an exact
// evaluation of the same formulas does.
constexpr int kSignificantDigits = 17;
// Plain notation from 1E-5 up to 17 integer digits; exponent notation beyond.
constexpr int kPlainLowestExponent = -5;
constexpr int kPlainHighestExponent = 16;

// A text that is not a number: the formatter lays it out as an overflow.
constexpr char kNotANumber[] = "%";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Overflowing(std::size_t width) {
  std::string out(width, ' ');
  if (!out.empty()) out[0] = '%';
  return out;
}

}  // namespace

std::string NumberToText(double value) {
  if (!std::isfinite(value)) return kNotANumber;
  if (value == 0) return " 0";

  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                 std::chars_format::scientific, kSignificantDigits - 1);
  // buf: d.dddddddddddddddde[+-]XX
  char digits[kSignificantDigits];
  int count = 0;
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p) {
    if (IsDigit(*p)) digits[count++] = *p;
  }
  int exponent = std::atoi(p + 1);
  while (count > 1 && digits[count - 1] == '0') --count;

  std::string out;
  out.reserve(32);
  out.push_back(value < 0 ? '-' : ' ');
  if (exponent >= kPlainLowestExponent && exponent <= kPlainHighestExponent) {
    if (exponent >= 0) {
      for (int i = 0; i <= exponent; ++i) out.push_back(i < count ? digits[i] : '0');
      if (count > exponent + 1) {
        out.push_back('.');
        out.append(digits + exponent + 1, digits + count);
      }
    } else {
      // A zero integer part is written as nothing: ".5", ".0012".
      out.push_back('.');
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out.append(digits, digits + count);
    }
  } else {
    out.push_back(digits[0]);
    if (count > 1) {
      out.push_back('.');
      out.append(digits + 1, digits + count);
    }
    out.push_back('E');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) out.push_back('0');
    out += std::to_string(magnitude);
  }
  return out;
}

std::string FormatWithMask(std::string_view text, std::string_view mask) {
  const std::size_t width = mask.size();

  int integerPositions = 0, fractionPositions = 0;
  bool hasPoint = false;
  for (char c : mask) {
    if (c == '.' && !hasPoint) {
      hasPoint = true;
    } else if (hasPoint) {
      ++fractionPositions;
    } else {
      ++integerPositions;
    }
  }

  // Read the number text: sign, digits with the position of the point, and
  // an exponent that moves the point.
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  std::string digits;  // significant digits, leading zeros dropped
  long pointIndex = 0; // digits before the point
  bool anyDigit = false, seenPoint = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (IsDigit(c)) {
      anyDigit = true;
      if (digits.empty() && c == '0') {
        if (seenPoint) --pointIndex;  // a zero after the point moves it
        continue;
      }
      digits.push_back(c);
      if (!seenPoint) ++pointIndex;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return Overflowing(width);
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    long exponent = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
      if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    }
    if (!digits.empty()) pointIndex += negativeExponent ? -exponent : exponent;
  }
  // No double comes near; a text this wide could never fit a mask either.
  if (pointIndex > 4096) return Overflowing(width);

  const long length = static_cast<long>(digits.size());
  auto digitAt = [&](long k) { return (k >= 0 && k < length) ? digits[k] : '0'; };

  // Kept digits: the integer digits and the fraction positions, then round
  // half up on the first dropped digit, carrying through 9s.
  const long integerDigits = digits.empty() ? 0 : std::max(pointIndex, 0L);
  std::string kept;
  kept.reserve(static_cast<std::size_t>(integerDigits + fractionPositions + 1));
  for (long k = 0; k < integerDigits; ++k) kept.push_back(digitAt(k));
  const long firstFraction = digits.empty() ? length : pointIndex;
  for (int j = 0; j < fractionPositions; ++j) kept.push_back(digitAt(firstFraction + j));
  long keptInteger = integerDigits;
  if (digitAt(firstFraction + fractionPositions) >= '5' && !digits.empty()) {
    long k = static_cast<long>(kept.size()) - 1;
    for (; k >= 0 && kept[k] == '9'; --k) kept[k] = '0';
    if (k >= 0) {
      ++kept[k];
    } else {
      kept.insert(kept.begin(), '1');
      ++keptInteger;
    }
  }

  // Lay out: sign, integer digits (a single "0" for a zero integer part when
  // the mask has an integer position), point, fraction digits.
  std::string laid;
  laid.reserve(kept.size() + 3);
  if (negative) laid.push_back('-');
  if (keptInteger > 0) {
    laid.append(kept, 0, static_cast<std::size_t>(keptInteger));
  } else if (integerPositions > 0) {
    laid.push_back('0');
  }
  if (hasPoint) laid.push_back('.');
  laid.append(kept, static_cast<std::size_t>(keptInteger), std::string::npos);

  if (laid.size() <= width) {
    laid.insert(laid.begin(), width - laid.size(), ' ');
    return laid;
  }
  // Too wide: "%" in the first position, the rightmost characters after it.
  std::string out;
  if (width == 0) return out;
  out.reserve(width);
  out.push_back('%');
  out.append(laid, laid.size() - (width - 1), width - 1);
  return out;
}

std::string FormatValue(double value, std::string_view mask) {
  return FormatWithMask(NumberToText(value), mask);
}

double TextValue(std::string_view text) {
  std::string buf = "0";  // so that ".5" and "5." read as numbers
  bool negative = false, seenPoint = false, first = true, anyDigit = false;
  for (char c : text) {
    if (c == ' ') continue;
    if (first && c == '-') {
      negative = true;
      first = false;
      continue;
    }
    first = false;
    if (IsDigit(c)) {
      anyDigit = true;
    } else if (c == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
    buf.push_back(c);
  }
  if (!anyDigit) return 0;
  double value = 0;
  const auto res = std::from_chars(buf.data(), buf.data() + buf.size(), value);
  if (res.ec == std::errc::result_out_of_range) value = 0;  // only for absurd digit runs
  return negative ? -value : value;
}

std::string TrimLeft(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string TrimRight(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace hydrel
