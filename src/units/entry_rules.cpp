#include "units/entry_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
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

// The tests of a cleaned number against its line's limit and, on a gauge
// line, the atmospheric pressure; gauge is the value of the number before
// cleaning (read only on a gauge line).
EntryVerdict Verdict(const EntryRule& rule, double gauge, double typed,
                     double atmosphericDisplay, double& value) {
  EntryVerdict verdict = EntryVerdict::Accepted;

  // The upper limit is tested in Imperial units; an Imperial temperature has
  // no limit.
  bool tested = true;
  double number = 0;
  if (!rule.temperatureRow) {
    // Times 1 over 1 is the number itself, bit for bit: no division then.
    number = rule.factor == 1 && rule.imperialFactor == 1 ? typed
                                                          : typed * rule.factor / rule.imperialFactor;
  } else if (rule.factor == kTemperatureMarker) {
    number = typed * 9 / 5 + 32;
  } else {
    tested = false;
  }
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

bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The one-pass road of CheckTypedNumber for "-", digits, one point; false
// when the text is of another form (an exponent, a signed zero, no number),
// which the step-by-step road decides.
bool CheckPlainNumber(const FieldRule& rule, std::string_view t, double atmosphericDisplay,
                      std::string& kept, double& value, TypedVerdict& verdict) {
  const std::size_t n = t.size();
  std::size_t i = 0;
  const bool negative = n > 0 && t[0] == '-';
  if (negative) i = 1;
  const std::size_t intStart = i;
  bool nonzero = false;
  for (; i < n && IsDigitChar(t[i]); ++i) nonzero |= t[i] != '0';
  const std::size_t intEnd = i;
  std::size_t fracStart = i, fracEnd = i;
  bool point = false;
  if (i < n && t[i] == '.') {
    point = true;
    fracStart = ++i;
    for (; i < n && IsDigitChar(t[i]); ++i) nonzero |= t[i] != '0';
    fracEnd = i;
  }
  if (i != n || (intEnd == intStart && fracEnd == fracStart) || (negative && !nonzero)) {
    return false;
  }
  if (negative && !rule.signedRow) {
    verdict = TypedVerdict::Negative;
    return true;
  }
  // Fitted to the field: leading zeros of the integer part dropped but the
  // last one before the point or the end, decimals cut to the field's.
  std::size_t w = intStart;
  while (w + 1 < n && t[w] == '0' && t[w + 1] != '.') ++w;
  const std::size_t wholeLength = intEnd - w;
  if ((negative ? 1 : 0) + wholeLength > rule.integerPositions) {
    verdict = TypedVerdict::OutsideRange;
    return true;
  }
  const bool keepsPoint = point && rule.fractionPositions > 0;
  const std::size_t fracLength =
      keepsPoint ? std::min(fracEnd - fracStart, rule.fractionPositions) : 0;
  // The cleaned text holds at most a sign, the integer positions, a point
  // and the decimals of a field, which are short; a longer field takes the
  // other road.
  char cleaned[64];
  if (1 + wholeLength + 1 + fracLength > sizeof cleaned) return false;
  // Cleaned: trailing zeros of the decimals and a bare point go, so does a
  // lone leading zero; a number that is zero as fitted is "0" on a signed
  // line and nothing otherwise.
  std::size_t decimals = fracLength;
  while (decimals > 0 && t[fracStart + decimals - 1] == '0') --decimals;
  const bool wholeIsZero = wholeLength == 1 && t[w] == '0';
  bool fittedNonzero = decimals > 0;
  for (std::size_t k = w; k < intEnd && !fittedNonzero; ++k) fittedNonzero = t[k] != '0';
  std::size_t cleanedLength = 0;
  if (fittedNonzero) {
    if (negative) cleaned[cleanedLength++] = '-';
    if (!wholeIsZero) {
      t.copy(cleaned + cleanedLength, wholeLength, w);
      cleanedLength += wholeLength;
    }
    if (decimals > 0) {
      cleaned[cleanedLength++] = '.';
      t.copy(cleaned + cleanedLength, decimals, fracStart);
      cleanedLength += decimals;
    }
  } else if (rule.signedRow) {
    cleaned[cleanedLength++] = '0';
  }
  const std::string_view cleanedText(cleaned, cleanedLength);
  // The value as TextValue reads the cleaned text: up to 15 significant
  // digits and 22 decimals, the digits as an integer divided by a power of
  // ten, both exact, so the one division rounds correctly; longer numbers
  // are read by TextValue itself.
  double typed = 0;
  {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t mantissa = 0;
    int significant = 0;
    bool fits = decimals <= 22;
    auto digit = [&](char c) {
      if (significant == 0 && c == '0') return;
      if (++significant > 15) fits = false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    };
    if (fittedNonzero) {
      if (!wholeIsZero) {
        for (std::size_t k = w; k < intEnd; ++k) digit(t[k]);
      }
      for (std::size_t k = 0; k < decimals; ++k) digit(t[fracStart + k]);
    }
    if (fits) {
      typed = static_cast<double>(mantissa) / kPow10[fittedNonzero ? decimals : 0];
      if (negative && fittedNonzero) typed = -typed;
    } else {
      typed = TextValue(cleanedText);
    }
  }
  // The fitted text and the cleaned one are the same decimal number, and
  // both reads round it correctly: the gauge test takes the value read.
  const EntryVerdict v = Verdict(rule.entry, typed, typed, atmosphericDisplay, value);
  if (v == EntryVerdict::OutsideRange) {
    verdict = TypedVerdict::OutsideRange;
  } else if (v == EntryVerdict::InvalidInput) {
    verdict = TypedVerdict::InvalidInput;
  } else if (cleanedLength == 0) {
    verdict = TypedVerdict::Zero;
  } else {
    kept.assign(cleanedText);
    verdict = TypedVerdict::Accepted;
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
