// The rules an entered number must pass when its field is left, shared by the
// sheet editor and the command line so that both accept and refuse alike.
#pragma once

#include <string>
#include <string_view>

namespace hydrel {

enum class EntryVerdict { Accepted, OutsideRange, InvalidInput };

struct EntryCheck {
  std::string cleaned;  // the cleaned number ("" when refused, "0" for a zero on a signed row)
  EntryVerdict verdict = EntryVerdict::Accepted;
  double value = 0;     // TextValue(cleaned)
};

// Cleans an entry text: blanks removed, trailing zeros behind a point and a
// trailing point removed, leading zeros removed, stray "-" removed; a zero
// value gives "0" on a signed row and "" otherwise.
std::string CleanNumber(std::string_view text, bool signedRow);

// The whole test of a numeric field being left. imperialMask is the line's
// Imperial mask (its all-nines value is the upper limit, in Imperial units);
// factor and imperialFactor are the line's factors in the current unit system
// and in Imperial; a temperature row is tested only in Metric (x 9 / 5 + 32);
// a gauge row is refused as invalid input when its value plus the
// atmospheric pressure in the current unit system is below 0.
EntryCheck CheckEntry(std::string_view text, std::string_view imperialMask, double factor,
                      double imperialFactor, bool temperatureRow, bool gaugeRow,
                      double atmosphericDisplay);

}  // namespace hydrel
