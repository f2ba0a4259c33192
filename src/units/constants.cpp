#include "units/constants.h"

#include "units/catalogue.h"

namespace hydrel {
namespace {

// Defaults and conversion factors are single-precision values widened to double.
constexpr double kDefaultRoughnessFt = static_cast<double>(0.00015f);
constexpr double kDefaultAtmosphericPsi = static_cast<double>(14.7f);
constexpr double kMetresPerFoot = static_cast<double>(0.3048f);
constexpr double kKpaPerPsi = static_cast<double>(6.89476f);

constexpr const char* kLabel[3] = {"", "Roughness            ", "Atmospheric Pressure "};
constexpr const char* kUnit[3][3] = {
    {"", "", ""},
    {"", "         ft    ", "         psia  "},
    {"", "         m     ", "         kPa(a)"},
};
constexpr const char* kMask[3][3] = {
    {"", "", ""},
    {"", "#.#####", "##.##"},
    {"", "#.######", "###.##"},
};

void SetTexts(Constants& c, int unitSystem) {
  for (int i = kRoughness; i <= kAtmosphericPressure; ++i) {
    c.Label[i] = std::string(kLabel[i]) + kUnit[unitSystem][i];
    c.Mask[i] = kMask[unitSystem][i];
  }
}

}  // namespace

void InitConstants(Constants& c) {
  c = Constants{};
  SetTexts(c, kImperial);
  c.Value[kRoughness] = kDefaultRoughnessFt;
  c.Value[kAtmosphericPressure] = kDefaultAtmosphericPsi;
  c.DisplayValue = c.Value;
}

void ConvertConstants(Constants& c, int unitSystem) {
  SetTexts(c, unitSystem);
  if (unitSystem == kImperial) {
    // The display values are the Metric ones just left.
    c.Value[kRoughness] = c.DisplayValue[kRoughness] / kMetresPerFoot;
    c.Value[kAtmosphericPressure] = c.DisplayValue[kAtmosphericPressure] / kKpaPerPsi;
    c.DisplayValue[kRoughness] = c.Value[kRoughness];
    c.DisplayValue[kAtmosphericPressure] = c.Value[kAtmosphericPressure];
  } else {
    c.DisplayValue[kRoughness] = c.Value[kRoughness] * kMetresPerFoot;
    c.DisplayValue[kAtmosphericPressure] = c.Value[kAtmosphericPressure] * kKpaPerPsi;
  }
}

void SetUnitSystem(int choice, int& unitSystem, Constants& c) {
  if (choice == kImperial && unitSystem == kMetric) {
    unitSystem = kImperial;
    ConvertConstants(c, unitSystem);
  } else if (choice == kMetric && unitSystem == kImperial) {
    unitSystem = kMetric;
    ConvertConstants(c, unitSystem);
  }
}

void ConstantsFromDisplay(Constants& c, int unitSystem) {
  if (unitSystem == kMetric) {
    c.Value[kRoughness] = c.DisplayValue[kRoughness] / kMetresPerFoot;
    c.Value[kAtmosphericPressure] = c.DisplayValue[kAtmosphericPressure] / kKpaPerPsi;
  } else {
    c.Value[kRoughness] = c.DisplayValue[kRoughness];
    c.Value[kAtmosphericPressure] = c.DisplayValue[kAtmosphericPressure];
  }
}

}  // namespace hydrel
