#include "units/entry_rules.h"

#include <string>

#include "units/catalogue.h"
#include "units/format.h"

namespace hydrel {

std::string CleanNumber(std::string_view text, bool signedRow) {
  std::string s;
  s.reserve(text.size());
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
  while (s.size() >= 2 && s[0] == '-' && s[1] == '0') s.erase(1, 1);
  // A minus anywhere but in front is a stray: every minus goes.
  if (s.find('-', 1) != std::string::npos) {
    std::string without;
    for (char c : s) {
      if (c != '-') without.push_back(c);
    }
    s = std::move(without);
  }
  if (TextValue(s) == 0) {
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
  std::string nines(imperialMask);
  for (char& c : nines) {
    if (c == '#') c = '9';
  }
  const double limit = TextValue(nines);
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

  // A gauge pressure below minus the atmospheric pressure is an absolute
  // pressure below zero.
  if (gaugeRow && TextValue(text) + atmosphericDisplay < 0) check.verdict = EntryVerdict::InvalidInput;

  if (check.verdict != EntryVerdict::Accepted) check.cleaned.clear();
  return check;
}

}  // namespace hydrel
