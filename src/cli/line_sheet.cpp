#include "cli/line_sheet.h"

#include <charconv>
#include <cmath>

#include "units/decimal_text.h"
#include "units/entry_rules.h"
#include "units/format.h"

namespace hydrel::cli {
namespace {

constexpr CliCase kCases[] = {
    {"vapour", FlowCaseId::NonCompressibleVapour, "vapour, non compressible (density known)"},
    {"upstream", FlowCaseId::IsothermalUpstream, "isothermal vapour, upstream pressure known"},
    {"downstream", FlowCaseId::IsothermalDownstream,
     "isothermal vapour, downstream pressure known"},
    {"liquid", FlowCaseId::Liquid, "liquid (Fanning method)"},
    {"two-phase", FlowCaseId::TwoPhase, "liquid / vapour, both non compressible"},
};

// The length of the description field on the sheet.
constexpr std::size_t kDescriptionWidth = 20;

bool IsTemperature(int q) { return q == qty::Temperature; }
bool IsGauge(int q) { return q == qty::UpstreamPressureGauge || q == qty::DownstreamPressureGauge; }

std::string_view TrimView(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// The description as the sheet keeps it: printable, cut to the field and
// padded with blanks (counted in characters, UTF-8 passed through).
void DescriptionText(std::string_view text, std::string& out) {
  out.clear();
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size() && characters < kDescriptionWidth;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    std::size_t length = 1;
    if (c >= 0xF0) length = 4;
    else if (c >= 0xE0) length = 3;
    else if (c >= 0xC0) length = 2;
    if (c < 0x20 || c == 0x7F) {
      out.push_back(' ');
    } else {
      out.append(text.substr(i, length));
    }
    i += length;
    ++characters;
  }
  out.append(kDescriptionWidth - characters, ' ');
}

// U+0080..U+00FF of the PC code page.
constexpr char16_t kPcHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1,
    0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD,
    0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562,
    0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560,
    0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393,
    0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6,
    0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248, 0x00B0,
    0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

void AppendKey(std::string& out, std::string_view key, bool& first) {
  if (!first) out.push_back(',');
  first = false;
  AppendJsonString(out, key);
  out.push_back(':');
}

struct Field {
  std::string_view key;
  double value;
};

void AppendDetails(std::string& out, const FlowCaseDetails& details) {
  std::vector<Field> f;
  int frictionRounds = 0;
  double frictionFactor = 0;
  const char* extraBoolKey = nullptr;
  bool extraBool = false;
  std::visit(
      [&](const auto& r) {
        frictionRounds = r.friction.rounds;
        frictionFactor = r.friction.f;
        using T = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<T, NonCompressibleVapourResult>) {
          f = {{"reynolds-number", r.reynolds}};
        } else if constexpr (std::is_same_v<T, LiquidResult>) {
          f = {{"kinematic-viscosity", r.kinematicViscosity},
               {"density", r.density},
               {"reynolds-number", r.reynolds}};
        } else if constexpr (std::is_same_v<T, UpstreamResult>) {
          f = {{"upstream-pressure-abs", r.upstreamAbs},
               {"reynolds-number", r.reynolds},
               {"k", r.k},
               {"c", r.c},
               {"critical-pressure", r.criticalPressure},
               {"critical-ratio", r.criticalRatio},
               {"max-length", r.maxLength},
               {"pressure-ratio", r.ratio},
               {"pressure-rounds", static_cast<double>(r.rounds)},
               {"downstream-pressure-abs", r.downstreamAbs},
               {"sonic-velocity", r.sonicVelocity},
               {"downstream-density", r.downstreamDensity},
               {"downstream-velocity", r.downstreamVelocity},
               {"mach-number", r.mach}};
        } else if constexpr (std::is_same_v<T, DownstreamResult>) {
          f = {{"downstream-pressure-abs", r.downstreamAbs},
               {"reynolds-number", r.reynolds},
               {"critical-pressure", r.criticalPressure},
               {"exit-pressure", r.exitPressure},
               {"k", r.k},
               {"c", r.c},
               {"pressure-ratio", r.ratio},
               {"pressure-rounds", static_cast<double>(r.rounds)},
               {"upstream-pressure-abs", r.upstreamAbs},
               {"sonic-velocity", r.sonicVelocity},
               {"downstream-density", r.downstreamDensity},
               {"downstream-velocity", r.downstreamVelocity},
               {"mach-number", r.mach}};
          extraBoolKey = "critical-exit";
          extraBool = r.criticalExit;
        } else {
          f = {{"lambda", r.lambda},
               {"psi", r.psi},
               {"flow-area", r.area},
               {"baker-x", r.bakerX},
               {"baker-y", r.bakerY},
               {"vapour-flow", r.vapourFlow},
               {"liquid-flow", r.liquidFlow},
               {"vapour-fraction", r.vapourFraction},
               {"mixture-velocity", r.mixtureVelocity},
               {"froude-number", r.froude},
               {"liquid-fraction", r.liquidFraction},
               {"vapour-mass-fraction", r.massFraction},
               {"mass-flux", r.massFlux},
               {"z", r.z},
               {"flow-parameter", r.flowParameter},
               {"hold-up", r.holdUp},
               {"void-fraction", r.voidFraction},
               {"hold-up-rounds", static_cast<double>(r.rounds)},
               {"in-place-density", r.inPlaceDensity},
               {"average-density", r.averageDensity},
               {"friction-ratio", r.frictionRatio},
               {"homogeneous-density", r.homogeneousDensity},
               {"homogeneous-viscosity", r.homogeneousViscosity},
               {"beta", r.beta},
               {"reynolds-number", r.reynolds}};
        }
      },
      details);
  out += "\"details\":{\"units\":\"imperial\"";
  bool first = false;
  for (const Field& x : f) {
    AppendKey(out, x.key, first);
    AppendJsonNumber(out, x.value);
  }
  if (extraBoolKey) {
    AppendKey(out, extraBoolKey, first);
    out += extraBool ? "true" : "false";
  }
  AppendKey(out, "friction-factor", first);
  AppendJsonNumber(out, frictionFactor);
  AppendKey(out, "friction-rounds", first);
  AppendJsonNumber(out, frictionRounds);
  out.push_back('}');
}

std::vector<std::string> ColumnsOf(FlowCaseId id) {
  switch (id) {
    case FlowCaseId::NonCompressibleVapour:
    case FlowCaseId::Liquid:
      return {"reynolds-number", "regime", "pressure-drop", "velocity"};
    case FlowCaseId::IsothermalUpstream:
      return {"downstream-pressure", "isothermal-critical-pressure", "downstream-mach-number",
              "advice"};
    case FlowCaseId::IsothermalDownstream:
      return {"upstream-pressure", "isothermal-critical-pressure", "downstream-mach-number",
              "advice"};
    case FlowCaseId::TwoPhase:
      return {"pressure-drop",    "baker-parameters-x", "baker-parameters-y",
              "g-w-parameters-x", "g-w-parameters-y",   "in-place-density",
              "average-density"};
  }
  return {};
}

// A number cell: the value laid into its mask, as the sheet shows it.
void NumberCell(std::string& cell, double value, std::string_view mask, bool outside) {
  cell.clear();
  AppendFormattedValue(cell, value, mask, true);
  if (outside || (!cell.empty() && cell[0] == '%')) cell = kOutsideRange;
}

// A number cell taken from the sheet's text of the same value and mask,
// which is formatted once: its first `length` characters, or "Outside
// Range" when the sheet shows that or the number does not fit.
void CellFromText(std::string& cell, std::string_view text, std::size_t length, bool outside) {
  if (outside || text.empty() || text[0] == '%') {
    cell = kOutsideRange;
  } else {
    cell.assign(text.substr(0, length));
  }
}

// The two cells of a sheet text "X , Y".
void PairCells(std::string& x, std::string& y, std::string_view text, bool outside) {
  const std::size_t comma = text.find(" , ");
  if (outside || comma == std::string_view::npos) {
    x = y = kOutsideRange;
    return;
  }
  CellFromText(x, text, comma, false);
  CellFromText(y, text.substr(comma + 3), std::string_view::npos, false);
}

}  // namespace

std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  if (c < 0x80) return 1;
  std::size_t length;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) low = 0xA0;   // no overlong forms
    if (c == 0xED) high = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (i + length > s.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

namespace {

// Appends the UTF-8 sequence at s[i], or U+FFFD for a byte that begins none;
// returns the bytes taken.
std::size_t AppendSequenceAt(std::string& out, std::string_view s, std::size_t i) {
  const std::size_t length = Utf8SequenceLength(s, i);
  if (length == 0) {
    out += "\xEF\xBF\xBD";
    return 1;
  }
  out.append(s, i, length);
  return length;
}

}  // namespace

void AppendValidUtf8(std::string& out, std::string_view s) {
  for (std::size_t i = 0; i < s.size();) i += AppendSequenceAt(out, s, i);
}

void AppendJsonNumber(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void AppendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
    } else if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else if (c >= 0x80) {
      // JSON is UTF-8 throughout: a byte that begins no valid sequence
      // stands as U+FFFD.
      i += AppendSequenceAt(out, s, i);
      continue;
    } else {
      out.push_back(static_cast<char>(c));
    }
    ++i;
  }
  out.push_back('"');
}

std::span<const CliCase> CliCases() { return kCases; }

const CliCase* FindCliCase(std::string_view name) {
  for (const CliCase& c : kCases) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string QuantityName(std::string_view label) {
  std::string out;
  bool gap = false;
  for (char ch : label) {
    const bool alnum = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9');
    if (!alnum) {
      gap = !out.empty();
      continue;
    }
    if (gap) out.push_back('-');
    gap = false;
    out.push_back(ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch);
  }
  return out;
}

LineSettings DefaultSettings(int unitSystem) {
  LineSettings s;
  s.catalogue = &StandardCatalogue();
  InitConstants(s.constants);
  int system = kImperial;
  SetUnitSystem(unitSystem, system, s.constants);
  s.unitSystem = system;
  return s;
}

std::string SetConstant(LineSettings& settings, int which, std::string_view text) {
  std::string plain;
  if (!ToPlainDecimal(TrimView(text), plain)) return "'" + std::string(text) + "' is not a number";
  const std::string_view t = plain;
  if (t.front() == '-') return "a negative value is not accepted";
  // Kept as the constants window keeps a typed number: as far as its field
  // holds it.
  std::string kept;
  if (!FitToField(t, settings.constants.Mask[which], kept)) {
    return "Outside Range (the field holds " + settings.constants.Mask[which] + ")";
  }
  settings.constants.DisplayValue[which] = TextValue(kept);
  ConstantsFromDisplay(settings.constants, settings.unitSystem);
  return "";
}

int CaseNames::LineOf(std::string_view name) const {
  for (int i = 1; i <= layout->inputLines; ++i) {
    if (input[i] == name) return i;
  }
  return 0;
}

const CaseNames& NamesOf(const CliCase& c) {
  static const std::array<CaseNames, kFlowCaseCount> all = [] {
    std::array<CaseNames, kFlowCaseCount> a;
    const Catalogue& cat = StandardCatalogue();
    for (const CliCase& k : kCases) {
      CaseNames& n = a[static_cast<int>(k.id)];
      n.cliCase = &k;
      n.layout = &FlowCaseLayoutOf(k.id);
      for (int i = 1; i <= n.layout->inputLines; ++i) {
        n.input[i] = QuantityName(cat.Label[n.layout->lineQuantity[i]]);
      }
      for (int t = 1; t <= n.layout->results; ++t) {
        n.result[t] = QuantityName(cat.Label[n.layout->resultQuantity[t]]);
      }
    }
    return a;
  }();
  return all[static_cast<int>(c.id)];
}

LineRules MakeLineRules(const CaseNames& names, const LineSettings& settings) {
  const FlowCaseLayout& layout = *names.layout;
  const Catalogue& cat = *settings.catalogue;
  const int u = settings.unitSystem;
  LineRules rules;
  for (int i = 2; i <= layout.inputLines; ++i) {
    const int q = layout.lineQuantity[i];
    rules.line[i] = MakeFieldRule(cat.Mask[u][q], cat.Mask[kImperial][q], cat.Factor[u][q],
                                  cat.Factor[kImperial][q], IsTemperature(q), IsGauge(q));
  }
  return rules;
}

void EvaluateLine(const CaseNames& names, const LineSettings& settings,
                  const LineEntries& entries, LineResult& out, const LineRules* rules) {
  const FlowCaseLayout& layout = *names.layout;
  const Catalogue& cat = *settings.catalogue;
  const int u = settings.unitSystem;
  LineRules made;
  if (!rules) {
    made = MakeLineRules(names, settings);
    rules = &made;
  }
  const double atmosphere = settings.constants.DisplayValue[kAtmosphericPressure];
  out.errors.clear();
  out.computed = false;
  out.pipe.clear();
  out.unitSystem = u;
  out.sheetValue.fill(0);
  out.entered.fill(0);

  if (entries[1]) {
    DescriptionText(*entries[1], out.sheetText[1]);
  } else {
    out.sheetText[1].clear();
  }
  for (int i = 2; i <= layout.inputLines; ++i) {
    const FieldRule& rule = rules->line[i];
    const std::string& name = names.input[i];
    const double factor = rule.entry.factor;
    std::string& kept = out.sheetText[i];
    kept.clear();
    const std::string_view typed = entries[i] ? TrimView(*entries[i]) : std::string_view();
    if (typed.empty()) {
      // Temperature and gauge pressures may be left blank: they count as 0.
      if (rule.signedRow) {
        kept = "0";
        out.sheetValue[i] = EntryToInternal(0, factor);
      } else {
        out.errors.push_back("missing " + name);
      }
      continue;
    }
    // Spreadsheet forms ("1.5E+03", "-0") are read as the plain decimals
    // they stand for; the field rules then hold as for typed digits: further
    // decimals are cut, as the sheet takes no more keys, a wider integer
    // part is out of range.
    double value = 0;
    switch (CheckTypedNumber(rule, typed, atmosphere, kept, value)) {
      case TypedVerdict::Accepted:
        out.entered[i] = value;
        out.sheetValue[i] = EntryToInternal(value, factor);
        break;
      case TypedVerdict::NotANumber:
        out.errors.push_back(name + ": '" + std::string(typed) + "' is not a number");
        break;
      case TypedVerdict::Negative:
        out.errors.push_back(name + ": a negative value is not accepted");
        break;
      case TypedVerdict::OutsideRange:
        out.errors.push_back(name + ": Outside Range");
        break;
      case TypedVerdict::InvalidInput:
        out.errors.push_back(name + ": Invalid Input");
        break;
      case TypedVerdict::Zero:
        // A zero is the same as a missing number on the sheet.
        out.errors.push_back(name + ": must not be 0");
        break;
    }
  }
  if (!out.errors.empty()) return;

  CalculateFlowSheet(layout.id, out.sheetValue, settings.constants.RoughnessConstant(),
                     settings.constants.AtmosphericPressureConstant(), u, cat, out.sheet);
  out.computed = true;
}

std::string InputValueText(const CaseNames& names, const LineSettings& settings,
                           const LineResult& line, int i) {
  // The entry as the sheet keeps it, in the unit system it was typed in, as
  // the printed report shows an input line.
  const int q = names.layout->lineQuantity[i];
  const int u = settings.unitSystem;
  const Catalogue& cat = *settings.catalogue;
  return TrimLeft(FormatValue(line.entered[i], cat.Mask[u][q]));
}

std::string ReportBlock(const CaseNames& names, const LineSettings& settings,
                        const LineResult& line) {
  const FlowCaseLayout& layout = *names.layout;
  const Catalogue& cat = *settings.catalogue;
  const int u = settings.unitSystem;
  std::string out;
  out += cat.Line[u][layout.lineQuantity[1]] + " " + line.sheetText[1] + "\n";
  for (int i = 2; i <= layout.inputLines; ++i) {
    out += cat.Line[u][layout.lineQuantity[i]] + " " + InputValueText(names, settings, line, i);
    if (layout.lineQuantity[i] == qty::PipeDiameter && !line.pipe.empty()) out += "  " + line.pipe;
    out += "\n";
  }
  for (int k = kRoughness; k <= kAtmosphericPressure; ++k) {
    out += settings.constants.Label[k] + "    .... " +
           FormatValue(settings.constants.DisplayValue[k], settings.constants.Mask[k]) + "\n";
  }
  out += "\n";
  for (int t = 1; t <= layout.results; ++t) {
    out += cat.Line[u][layout.resultQuantity[t]] + " " + line.sheet.ResultText[t] + "\n";
  }
  return out;
}

void AppendJson(std::string& out, const CaseNames& names, const LineSettings& settings,
                const LineResult& line) {
  const FlowCaseLayout& layout = *names.layout;
  const int u = settings.unitSystem;
  const FlowSheetResults& r = line.sheet;
  bool first = true;
  out.push_back('{');
  AppendKey(out, "case", first);
  AppendJsonString(out, names.cliCase->name);
  AppendKey(out, "unit-system", first);
  AppendJsonString(out, u == kMetric ? "metric" : "imperial");

  AppendKey(out, "constants", first);
  out.push_back('{');
  bool firstConstant = true;
  for (int k = kRoughness; k <= kAtmosphericPressure; ++k) {
    AppendKey(out, k == kRoughness ? "roughness" : "atmospheric-pressure", firstConstant);
    out += "{\"value\":";
    AppendJsonNumber(out, settings.constants.DisplayValue[k]);
    out += ",\"unit\":";
    AppendJsonString(out, Trim(settings.constants.Label[k].substr(21)));
    out += ",\"text\":";
    AppendJsonString(out, Trim(FormatValue(settings.constants.DisplayValue[k], settings.constants.Mask[k])));
    out.push_back('}');
  }
  out.push_back('}');

  AppendKey(out, "inputs", first);
  out.push_back('{');
  bool firstInput = true;
  AppendKey(out, names.input[1], firstInput);
  AppendJsonString(out, TrimRight(line.sheetText[1]));
  for (int i = 2; i <= layout.inputLines; ++i) {
    const int q = layout.lineQuantity[i];
    AppendKey(out, names.input[i], firstInput);
    out += "{\"value\":";
    AppendJsonNumber(out, line.entered[i]);
    out += ",\"unit\":";
    AppendJsonString(out, UnitName(u, q));
    out += ",\"text\":";
    AppendJsonString(out, InputValueText(names, settings, line, i));
    if (q == qty::PipeDiameter && !line.pipe.empty()) {
      out += ",\"pipe\":";
      AppendJsonString(out, line.pipe);
    }
    out.push_back('}');
  }
  out.push_back('}');

  AppendKey(out, "results", first);
  out.push_back('{');
  bool firstResult = true;
  for (int t = 1; t <= layout.results; ++t) {
    const int q = layout.resultQuantity[t];
    AppendKey(out, names.result[t], firstResult);
    out += "{\"value\":";
    const bool number = r.valuesPublished && !r.outsideRange[t];
    AppendJsonNumber(out, number ? r.ResultValue[t] : NAN);
    if (layout.id == FlowCaseId::TwoPhase && (q == qty::BakerParameters || q == qty::GWParameters)) {
      const auto& d = std::get<TwoPhaseResult>(r.details);
      out += ",\"y\":";
      AppendJsonNumber(out, number ? (q == qty::BakerParameters ? d.bakerY : d.vapourFraction) : NAN);
    }
    out += ",\"unit\":";
    AppendJsonString(out, UnitName(u, q));
    out += ",\"text\":";
    AppendJsonString(out, r.ResultText[t]);
    out.push_back('}');
  }
  out.push_back('}');

  AppendKey(out, "regime", first);
  if (r.regime.empty()) {
    out += "null";
  } else {
    AppendJsonString(out, r.regime);
  }
  AppendKey(out, "choked", first);
  out += r.choked ? "true" : "false";
  AppendKey(out, "sonic-flow", first);
  out += r.sonicFlow ? "true" : "false";
  AppendKey(out, "outside-range", first);
  out.push_back('[');
  bool firstFlag = true;
  for (int t = 1; t <= layout.results; ++t) {
    if (!r.outsideRange[t]) continue;
    if (!firstFlag) out.push_back(',');
    firstFlag = false;
    AppendJsonString(out, names.result[t]);
  }
  out.push_back(']');
  AppendKey(out, "ok", first);
  out += r.ok ? "true" : "false";
  out.push_back(',');
  AppendDetails(out, r.details);
  out.push_back('}');
}

std::span<const std::string> ResultColumns(const CliCase& c) {
  static const std::array<std::vector<std::string>, kFlowCaseCount> all = [] {
    std::array<std::vector<std::string>, kFlowCaseCount> a;
    for (const CliCase& k : kCases) a[static_cast<int>(k.id)] = ColumnsOf(k.id);
    return a;
  }();
  return all[static_cast<int>(c.id)];
}

void ResultCells(const CaseNames& names, const LineResult& line, std::vector<std::string>& cells) {
  const FlowCaseLayout& layout = *names.layout;
  const FlowSheetResults& r = line.sheet;
  const Catalogue& cat = StandardCatalogue();
  cells.resize(ResultColumns(*names.cliCase).size());
  const int u = line.unitSystem;
  auto mask = [&](int t) -> const std::string& { return cat.Mask[u][layout.resultQuantity[t]]; };
  switch (layout.id) {
    case FlowCaseId::NonCompressibleVapour:
    case FlowCaseId::Liquid:
      // The first text is the Reynolds number, two blanks and the regime.
      CellFromText(cells[0], r.ResultText[1], r.ResultText[1].size() - 2 - r.regime.size(),
                   r.outsideRange[1]);
      cells[1] = r.regime;
      CellFromText(cells[2], r.ResultText[2], std::string::npos, r.outsideRange[2]);
      CellFromText(cells[3], r.ResultText[3], std::string::npos, r.outsideRange[3]);
      break;
    case FlowCaseId::IsothermalUpstream:
    case FlowCaseId::IsothermalDownstream:
      if (r.choked) {
        for (int t = 0; t < 3; ++t) cells[t].clear();
        cells[3] = "Sonic velocity either :- Reduce Flowrate or, Increase Diameter";
        break;
      }
      for (int t = 1; t <= 3; ++t) {
        CellFromText(cells[t - 1], r.ResultText[t], std::string::npos, r.outsideRange[t]);
      }
      if (r.sonicFlow) {
        // The sheet shows "Sonic Flow" in place of the Mach number.
        NumberCell(cells[2], r.ResultValue[3], mask(3), false);
        cells[3] = kSonicFlow;
      } else {
        cells[3].clear();
      }
      break;
    case FlowCaseId::TwoPhase: {
      CellFromText(cells[0], r.ResultText[1], std::string::npos, r.outsideRange[1]);
      PairCells(cells[1], cells[2], r.ResultText[2], r.outsideRange[2]);
      PairCells(cells[3], cells[4], r.ResultText[3], r.outsideRange[3]);
      CellFromText(cells[5], r.ResultText[4], std::string::npos, r.outsideRange[4]);
      CellFromText(cells[6], r.ResultText[5], std::string::npos, r.outsideRange[5]);
      break;
    }
  }
}

std::string UnitName(int unitSystem, int q) {
  return PcToUtf8(Trim(StandardCatalogue().Unit[unitSystem][q]));
}

std::string PcToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
      continue;
    }
    const char16_t u = kPcHigh[c - 0x80];
    if (u < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (u >> 6)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | (u >> 12)));
      out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
  }
  return out;
}

}  // namespace hydrel::cli
