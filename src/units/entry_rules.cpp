#include "units/entry_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "units/catalogue.h"
#include "units/decimal_text.h"
#include "units/format.h"

namespace hydrel {
namespace {

// Whether the leading number of a text without blanks (an optional "-",
// digits, at most one ".") has the value 0, as TextValue reads it.
bool LeadingNumberIsZero(std::string_view s) {
  if (s.size() > 300) return TextValue(s) == 0;  // where a value could underflow
  std::size_t i = 0;
  if (i < s.size() && s[i] == '-') ++i;
  bool point = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c >= '1' && c <= '9') return false;
    if (c == '0') continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    break;
  }
  return true;
}

// The all-nines value of a mask ("#######.#" gives 9999999.9), exactly as
// TextValue reads the nines.
double MaskLimit(std::string_view mask) {
  int integer = 0, fraction = 0;
  bool point = false;
  for (char c : mask) {
    if (c == '.') {
      point = true;
    } else if (c == '#') {
      ++(point ? fraction : integer);
    }
  }
  if (integer + fraction <= 15) {
    // Both numbers are exact doubles: the quotient is the correctly rounded
    // value of the decimal nines.
    double all = 1, scale = 1;
    for (int k = 0; k < integer + fraction; ++k) all *= 10;
    for (int k = 0; k < fraction; ++k) scale *= 10;
    return (all - 1) / scale;
  }
  std::string nines(mask);
  for (char& c : nines) {
    if (c == '#') c = '9';
  }
  return TextValue(nines);
}

}  // namespace

std::string CleanNumber(std::string_view text, bool signedRow) {
  std::string s;
  CleanNumberInto(text, signedRow, s);
  return s;
}

void CleanNumberInto(std::string_view text, bool signedRow, std::string& s) {
  // Built in place: the text without blanks.
  s.clear();
  for (char c : text) {
    if (c != ' ') s.push_back(c);
  }
  // Trailing zeros behind a point, then the point itself.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // Leading zeros, also behind a leading minus.
  std::size_t zeros = 0;
  while (zeros < s.size() && s[zeros] == '0') ++zeros;
  s.erase(0, zeros);
  std::size_t minusZeros = 0;
  if (!s.empty() && s[0] == '-') {
    while (1 + minusZeros < s.size() && s[1 + minusZeros] == '0') ++minusZeros;
    s.erase(1, minusZeros);
  }
  // A minus anywhere but in front is a stray: every minus goes.
  if (s.find('-', 1) != std::string::npos) {
    std::size_t kept = 0;
    for (char c : s) {
      if (c != '-') s[kept++] = c;
    }
    s.resize(kept);
  }
  if (LeadingNumberIsZero(s)) {
    s.clear();
    if (signedRow) s.push_back('0');
  }
}

EntryRule MakeEntryRule(std::string_view imperialMask, double factor, double imperialFactor,
                        bool temperatureRow, bool gaugeRow) {
  return {MaskLimit(imperialMask), factor, imperialFactor, temperatureRow, gaugeRow};
}

namespace {

// A value brought to Imperial units for its limit test; false when the line
// has no limit test (an Imperial temperature).
bool ToImperial(const EntryRule& rule, double typed, double& number) {
  if (!rule.temperatureRow) {
    // Times 1 over 1 is the number itself, bit for bit: no division then.
    number = rule.factor == 1 && rule.imperialFactor == 1 ? typed
                                                          : typed * rule.factor / rule.imperialFactor;
    return true;
  }
  if (rule.factor == kTemperatureMarker) {
    number = typed * 9 / 5 + 32;
    return true;
  }
  return false;
}

// The tests of a cleaned number against its line's limit and, on a gauge
// line, the atmospheric pressure; gauge is the value of the number before
// cleaning (read only on a gauge line).
EntryVerdict Verdict(const EntryRule& rule, double gauge, double typed,
                     double atmosphericDisplay, double& value) {
  EntryVerdict verdict = EntryVerdict::Accepted;

  // The upper limit is tested in Imperial units; an Imperial temperature has
  // no limit.
  double number = 0;
  const bool tested = ToImperial(rule, typed, number);
  if (tested && number > rule.limit) verdict = EntryVerdict::OutsideRange;
  // A number too long for a double reads as an infinity, which no limit
  // test above can refuse (minus infinity is below every limit).
  if (!std::isfinite(number) || !std::isfinite(typed)) verdict = EntryVerdict::OutsideRange;

  // A gauge pressure below minus the atmospheric pressure is an absolute
  // pressure below zero.
  if (rule.gaugeRow && gauge + atmosphericDisplay < 0) {
    verdict = EntryVerdict::InvalidInput;
  }

  value = verdict == EntryVerdict::Accepted ? typed : 0;
  return verdict;
}

// The greatest value the one-pass road may read that passes the limit test
// of its line, or minus infinity where none can be vouched for. Each step of
// the conversion (times, over, plus with positive constants) rounds a
// monotone operation, so the converted value never falls as the value
// rises: every value from the lowest one read up to the one found passes.
double InRangeUpTo(const EntryRule& rule) {
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  // The one-pass road reads at most 15 digits: no value below this.
  constexpr double kLowest = -1e15;
  double estimate = 0;
  if (!rule.temperatureRow) {
    if (!(rule.factor > 0 && rule.imperialFactor > 0 && std::isfinite(rule.factor) &&
          std::isfinite(rule.imperialFactor))) {
      return -kInfinity;
    }
    estimate = rule.limit * rule.imperialFactor / rule.factor;
  } else if (rule.factor == kTemperatureMarker) {
    estimate = (rule.limit - 32) * 5 / 9;
  } else {
    return kInfinity;  // no limit test: every finite value passes
  }
  const auto passes = [&rule](double typed) {
    double number = 0;
    ToImperial(rule, typed, number);
    return std::isfinite(number) && number <= rule.limit;
  };
  if (!std::isfinite(estimate) || !passes(kLowest)) return -kInfinity;
  // The estimate is off by a few units in the last place at most.
  for (int k = 0; k < 64 && !passes(estimate); ++k) estimate = std::nextafter(estimate, -kInfinity);
  if (!passes(estimate)) return -kInfinity;
  for (int k = 0; k < 64 && passes(std::nextafter(estimate, kInfinity)); ++k) {
    estimate = std::nextafter(estimate, kInfinity);
  }
  return estimate;
}

// The one-pass road of CheckTypedNumber for "-", digits, one point on a
// field of at most 15 digits; false when the text is of another form (an
// exponent, a signed zero, no number), which the step-by-step road decides.
// One scan checks the form and builds the digits of the fitted and cleaned
// number as an integer; the cleaned text is a span of the typed one.
bool CheckPlainNumber(const FieldRule& rule, std::string_view t, double atmosphericDisplay,
                      std::string& kept, double& value, TypedVerdict& verdict) {
  if (!rule.shortDigits) return false;
  const char* const p = t.data();
  const std::size_t n = t.size();
  const bool negative = n > 0 && p[0] == '-';
  std::size_t i = negative ? 1 : 0;
  const std::size_t intStart = i;
  // Every digit of the integer part: leading zeros add nothing. The field
  // test below refuses a part too long for the integer to hold it.
  std::uint64_t whole = 0;
  unsigned anyDigit = 0;  // nonzero when any digit of the text is
  for (; i < n; ++i) {
    const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
    if (d > 9) break;
    anyDigit |= d;
    whole = whole * 10 + d;
  }
  const std::size_t intEnd = i;
  // The decimals the field keeps join the integer; those beyond are only
  // checked.
  std::uint64_t mantissa = whole;
  std::size_t fracStart = i;
  std::size_t decimals = 0;
  if (i < n && p[i] == '.') {
    fracStart = ++i;
    const std::size_t fieldEnd = std::min(n, fracStart + rule.fractionPositions);
    for (; i < fieldEnd; ++i) {
      const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
      if (d > 9) break;
      anyDigit |= d;
      mantissa = mantissa * 10 + d;
    }
    decimals = i - fracStart;
    for (; i < n; ++i) {
      const unsigned d = static_cast<unsigned char>(p[i]) - unsigned{'0'};
      if (d > 9) break;
      anyDigit |= d;
    }
  }
  if (i != n || (intEnd == intStart && i == fracStart) || (negative && anyDigit == 0)) {
    return false;
  }
  if (negative && !rule.signedRow) {
    verdict = TypedVerdict::Negative;
    return true;
  }
  // Trailing zeros of the decimals kept go, and with them a bare point.
  while (decimals > 0 && p[fracStart + decimals - 1] == '0') {
    --decimals;
    mantissa /= 10;
  }
  // Fitted to the field: leading zeros of the integer part dropped but the
  // last one before the point or the end.
  std::size_t w = intStart;
  while (w + 1 < intEnd && p[w] == '0') ++w;
  const std::size_t wholeLength = intEnd - w;
  if ((negative ? 1 : 0) + wholeLength > rule.integerPositions) {
    verdict = TypedVerdict::OutsideRange;
    return true;
  }
  // At most 15 digits in all: the integer and a power of ten up to 1e15
  // are exact doubles, so the one division rounds correctly, as TextValue
  // reads the cleaned text.
  static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  double typed = static_cast<double>(mantissa);
  if (decimals > 0) typed /= kPow10[decimals];
  const bool fittedNonzero = mantissa != 0;
  if (negative && fittedNonzero) typed = -typed;
  // The fitted text and the cleaned one are the same decimal number, and
  // both reads round it correctly: the gauge test takes the value read.
  EntryVerdict v = EntryVerdict::Accepted;
  if (typed <= rule.inRangeUpTo && !(rule.entry.gaugeRow && typed + atmosphericDisplay < 0)) {
    value = typed;
  } else {
    v = Verdict(rule.entry, typed, typed, atmosphericDisplay, value);
  }
  if (v == EntryVerdict::OutsideRange) {
    verdict = TypedVerdict::OutsideRange;
  } else if (v == EntryVerdict::InvalidInput) {
    verdict = TypedVerdict::InvalidInput;
  } else if (fittedNonzero) {
    // Cleaned: trailing zeros of the decimals and a bare point go, so does
    // a lone leading zero.
    const bool wholeIsZero = wholeLength == 1 && p[w] == '0';
    const std::size_t from = wholeIsZero ? fracStart - 1 : w;
    const std::size_t to = decimals > 0 ? fracStart + decimals : intEnd;
    if (negative) kept.push_back('-');
    kept.append(p + from, to - from);
    verdict = TypedVerdict::Accepted;
  } else if (rule.signedRow) {
    // A number that is zero as fitted.
    kept.push_back('0');
    verdict = TypedVerdict::Accepted;
  } else {
    verdict = TypedVerdict::Zero;
  }
  return true;
}

}  // namespace

EntryVerdict CheckEntryInto(const EntryRule& rule, std::string_view text,
                            double atmosphericDisplay, std::string& cleaned, double& value) {
  CleanNumberInto(text, rule.temperatureRow || rule.gaugeRow, cleaned);
  const EntryVerdict verdict = Verdict(rule, rule.gaugeRow ? TextValue(text) : 0,
                                       TextValue(cleaned), atmosphericDisplay, value);
  if (verdict != EntryVerdict::Accepted) cleaned.clear();
  return verdict;
}

bool FitToField(std::string_view t, std::size_t integerPositions, std::size_t fractionPositions,
                std::string& out) {
  out.clear();
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') out.push_back(t[i++]);
  while (i + 1 < t.size() && t[i] == '0' && t[i + 1] != '.') ++i;
  const std::size_t dot = t.find('.', i);
  const std::string_view whole = t.substr(i, dot == std::string_view::npos ? t.npos : dot - i);
  if (out.size() + whole.size() > integerPositions) return false;
  out.append(whole);
  if (dot != std::string_view::npos && fractionPositions > 0) {
    out.push_back('.');
    out.append(t.substr(dot + 1, fractionPositions));
  }
  return true;
}

bool FitToField(std::string_view t, std::string_view mask, std::string& out) {
  const std::size_t point = mask.find('.');
  return FitToField(t, point == std::string_view::npos ? mask.size() : point,
                    point == std::string_view::npos ? 0 : mask.size() - point - 1, out);
}

FieldRule MakeFieldRule(std::string_view mask, std::string_view imperialMask, double factor,
                        double imperialFactor, bool temperatureRow, bool gaugeRow) {
  FieldRule r;
  const std::size_t point = mask.find('.');
  r.integerPositions = point == std::string_view::npos ? mask.size() : point;
  r.fractionPositions = point == std::string_view::npos ? 0 : mask.size() - point - 1;
  r.signedRow = temperatureRow || gaugeRow;
  r.entry = MakeEntryRule(imperialMask, factor, imperialFactor, temperatureRow, gaugeRow);
  r.shortDigits = r.integerPositions + r.fractionPositions <= 15;
  r.inRangeUpTo = InRangeUpTo(r.entry);
  return r;
}

TypedVerdict CheckTypedNumber(const FieldRule& rule, std::string_view typed,
                              double atmosphericDisplay, std::string& kept, double& value,
                              bool shortcut) {
  kept.clear();
  value = 0;
  TypedVerdict verdict;
  if (shortcut && CheckPlainNumber(rule, typed, atmosphericDisplay, kept, value, verdict)) {
    return verdict;
  }
  // Step by step, each rule as the sheet's own: a thread-local scratch
  // keeps the working texts' storage.
  thread_local std::string plain, fitted;
  if (!ToPlainDecimal(typed, plain)) return TypedVerdict::NotANumber;
  if (plain.front() == '-' && !rule.signedRow) return TypedVerdict::Negative;
  if (!FitToField(plain, rule.integerPositions, rule.fractionPositions, fitted)) {
    return TypedVerdict::OutsideRange;
  }
  const EntryVerdict v = CheckEntryInto(rule.entry, fitted, atmosphericDisplay, kept, value);
  if (v == EntryVerdict::OutsideRange) return TypedVerdict::OutsideRange;
  if (v == EntryVerdict::InvalidInput) return TypedVerdict::InvalidInput;
  return kept.empty() ? TypedVerdict::Zero : TypedVerdict::Accepted;
}

EntryCheck CheckEntry(std::string_view text, std::string_view imperialMask, double factor,
                      double imperialFactor, bool temperatureRow, bool gaugeRow,
                      double atmosphericDisplay) {
  EntryCheck check;
  check.verdict = CheckEntryInto(
      MakeEntryRule(imperialMask, factor, imperialFactor, temperatureRow, gaugeRow), text,
      atmosphericDisplay, check.cleaned, check.value);
  return check;
}

}  // namespace hydrel
