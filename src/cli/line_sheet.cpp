#include "cli/line_sheet.h"

#include <charconv>
#include <cmath>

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
bool IsSigned(int q) { return IsTemperature(q) || IsGauge(q); }

// A plain decimal number: an optional "-", digits and at most one point, at
// least one digit.
bool IsPlainNumber(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && t[i] == '-') ++i;
  bool digit = false, point = false;
  for (; i < t.size(); ++i) {
    if (t[i] >= '0' && t[i] <= '9') {
      digit = true;
    } else if (t[i] == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A plain number as its sheet field can hold it: decimals beyond the mask's
// are cut (the field takes no more keys), leading zeros dropped; false when
// the integer part (with its sign) needs more positions than the mask has.
bool FitToField(std::string_view t, std::string_view mask, std::string& out) {
  const std::size_t point = mask.find('.');
  const std::size_t integerPositions = point == std::string_view::npos ? mask.size() : point;
  const std::size_t fractionPositions =
      point == std::string_view::npos ? 0 : mask.size() - point - 1;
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

std::string_view TrimView(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

// The description as the sheet keeps it: printable, cut to the field and
// padded with blanks (counted in characters, UTF-8 passed through).
std::string DescriptionText(std::string_view text) {
  std::string out;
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
  return out;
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

}  // namespace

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
  for (char ch : s) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(ch);
    } else if (c < 0x20) {
      static constexpr char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    } else {
      out.push_back(ch);
    }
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
  const std::string_view t = TrimView(text);
  if (!IsPlainNumber(t)) return "'" + std::string(text) + "' is not a number";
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

void EvaluateLine(const CaseNames& names, const LineSettings& settings,
                  const LineEntries& entries, LineResult& out) {
  const FlowCaseLayout& layout = *names.layout;
  const Catalogue& cat = *settings.catalogue;
  const int u = settings.unitSystem;
  out.errors.clear();
  out.computed = false;
  out.pipe.clear();
  out.unitSystem = u;
  out.sheetValue.fill(0);
  out.entered.fill(0);

  out.sheetText[1] = entries[1] ? DescriptionText(*entries[1]) : std::string();
  for (int i = 2; i <= layout.inputLines; ++i) {
    const int q = layout.lineQuantity[i];
    const std::string& name = names.input[i];
    std::string& kept = out.sheetText[i];
    kept.clear();
    const std::string_view t = entries[i] ? TrimView(*entries[i]) : std::string_view();
    if (t.empty()) {
      // Temperature and gauge pressures may be left blank: they count as 0.
      if (IsSigned(q)) {
        kept = "0";
        out.sheetValue[i] = EntryToInternal(0, cat.Factor[u][q]);
      } else {
        out.errors.push_back("missing " + name);
      }
      continue;
    }
    if (!IsPlainNumber(t)) {
      out.errors.push_back(name + ": '" + std::string(t) + "' is not a number");
      continue;
    }
    if (t.front() == '-' && !IsSigned(q)) {
      out.errors.push_back(name + ": a negative value is not accepted");
      continue;
    }
    // The field holds only as many digits as its mask: further decimals are
    // cut, as the sheet takes no more keys; a wider integer part is out of range.
    std::string& fitted = out.scratch;
    if (!FitToField(t, cat.Mask[u][q], fitted)) {
      out.errors.push_back(name + ": Outside Range");
      continue;
    }
    const EntryCheck check =
        CheckEntry(fitted, cat.Mask[kImperial][q], cat.Factor[u][q], cat.Factor[kImperial][q],
                   IsTemperature(q), IsGauge(q),
                   settings.constants.DisplayValue[kAtmosphericPressure]);
    if (check.verdict == EntryVerdict::OutsideRange) {
      out.errors.push_back(name + ": Outside Range");
      continue;
    }
    if (check.verdict == EntryVerdict::InvalidInput) {
      out.errors.push_back(name + ": Invalid Input");
      continue;
    }
    if (check.cleaned.empty()) {
      // A zero is the same as a missing number on the sheet.
      out.errors.push_back(name + ": must not be 0");
      continue;
    }
    kept = check.cleaned;
    out.entered[i] = check.value;
    out.sheetValue[i] = EntryToInternal(out.entered[i], cat.Factor[u][q]);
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
  const Catalogue& cat = *settings.catalogue;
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
    AppendJsonString(out, PcToUtf8(Trim(cat.Unit[u][q])));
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
    AppendJsonString(out, PcToUtf8(Trim(cat.Unit[u][q])));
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
      NumberCell(cells[0], r.ResultValue[1], mask(1), r.outsideRange[1]);
      cells[1] = r.regime;
      NumberCell(cells[2], r.ResultValue[2], mask(2), r.outsideRange[2]);
      NumberCell(cells[3], r.ResultValue[3], mask(3), r.outsideRange[3]);
      break;
    case FlowCaseId::IsothermalUpstream:
    case FlowCaseId::IsothermalDownstream:
      if (r.choked) {
        for (int t = 0; t < 3; ++t) cells[t].clear();
        cells[3] = "Sonic velocity either :- Reduce Flowrate or, Increase Diameter";
        break;
      }
      for (int t = 1; t <= 3; ++t) NumberCell(cells[t - 1], r.ResultValue[t], mask(t), r.outsideRange[t]);
      if (r.sonicFlow) {
        NumberCell(cells[2], r.ResultValue[3], mask(3), false);
        cells[3] = kSonicFlow;
      } else {
        cells[3].clear();
      }
      break;
    case FlowCaseId::TwoPhase: {
      const auto& d = std::get<TwoPhaseResult>(r.details);
      NumberCell(cells[0], r.ResultValue[1], mask(1), r.outsideRange[1]);
      NumberCell(cells[1], r.ResultValue[2], mask(2), r.outsideRange[2]);
      NumberCell(cells[2], d.bakerY, "#######", r.outsideRange[2]);
      NumberCell(cells[3], r.ResultValue[3], mask(3), r.outsideRange[3]);
      NumberCell(cells[4], d.vapourFraction, "#.##", r.outsideRange[3]);
      NumberCell(cells[5], r.ResultValue[4], mask(4), r.outsideRange[4]);
      NumberCell(cells[6], r.ResultValue[5], mask(5), r.outsideRange[5]);
      break;
    }
  }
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
