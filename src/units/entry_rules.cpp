#include "units/entry_rules.h"

#include <cmath>
#include <string>

#include "units/catalogue.h"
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
  // Built in place: the text without blanks.
  std::string s(text.size(), '\0');
  std::size_t n = 0;
  for (char c : text) {
    if (c != ' ') s[n++] = c;
  }
  s.resize(n);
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
  return s;
}

EntryCheck CheckEntry(std::string_view text, std::string_view imperialMask, double factor,
                      double imperialFactor, bool temperatureRow, bool gaugeRow,
                      double atmosphericDisplay) {
  EntryCheck check;
  check.cleaned = CleanNumber(text, temperatureRow || gaugeRow);
  const double value = TextValue(check.cleaned);

  // The upper limit is the all-nines value of the Imperial mask, tested in
  // Imperial units; an Imperial temperature has no limit.
  const double limit = MaskLimit(imperialMask);
  bool tested = true;
  double number = 0;
  if (!temperatureRow) {
    number = value * factor / imperialFactor;
  } else if (factor == kTemperatureMarker) {
    number = value * 9 / 5 + 32;
  } else {
    tested = false;
  }
  if (tested && number > limit) check.verdict = EntryVerdict::OutsideRange;
  // A number too long for a double reads as an infinity, which no limit
  // test above can refuse (minus infinity is below every limit).
  if (!std::isfinite(number) || !std::isfinite(value)) check.verdict = EntryVerdict::OutsideRange;

  // A gauge pressure below minus the atmospheric pressure is an absolute
  // pressure below zero.
  if (gaugeRow && TextValue(text) + atmosphericDisplay < 0) check.verdict = EntryVerdict::InvalidInput;

  if (check.verdict != EntryVerdict::Accepted) {
    check.cleaned.clear();
  } else {
    check.value = value;
  }
  return check;
}

}  // namespace hydrel
