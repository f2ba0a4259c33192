// The one-pass road of a typed number and the step-by-step one must decide
// alike on every line of the catalogue, to the last bit of the value.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "units/catalogue.h"
#include "units/entry_rules.h"

namespace hydrel {
namespace {

struct Outcome {
  TypedVerdict verdict;
  std::string kept;
  double value;
};

Outcome Check(const FieldRule& rule, std::string_view text, double atmosphere, bool shortcut) {
  Outcome o{};
  o.verdict = CheckTypedNumber(rule, text, atmosphere, o.kept, o.value, shortcut);
  return o;
}

TEST(CheckTypedNumber, OnePassDecidesAsStepByStep) {
  const Catalogue& cat = StandardCatalogue();
  std::vector<std::string> texts = {
      "0",     "-0",    "00",     "0.",     ".0",    ".",      "-",     "-.5",   "-0.5",
      "5.",    "007",   "0.001",  "-0.001", "12.50", "1e3",    "1.5E+03", "-1e-9", "99999999",
      "9999999.9", "9999999.95", "10000000", "-14.7", "-14.69", "1,5",  "1-2",   "--1",
      "0000000000000000000000000000001", "1.000000000000000000000001"};
  std::mt19937 rng(12);
  const std::string alphabet = "0123456789000.-eE";
  for (int k = 0; k < 1500; ++k) {
    std::string t;
    const int length = 1 + static_cast<int>(rng() % 12);
    for (int c = 0; c < length; ++c) t.push_back(alphabet[rng() % alphabet.size()]);
    texts.push_back(t);
  }
  int rows = 0;
  for (int u : {kImperial, kMetric}) {
    for (int q = 1; q < kQuantityCount; ++q) {
      if (cat.Mask[u][q].empty()) continue;
      const bool temperature = q == qty::Temperature;
      const bool gauge = q == qty::UpstreamPressureGauge || q == qty::DownstreamPressureGauge;
      const FieldRule rule = MakeFieldRule(cat.Mask[u][q], cat.Mask[kImperial][q],
                                           cat.Factor[u][q], cat.Factor[kImperial][q],
                                           temperature, gauge);
      ++rows;
      for (double atmosphere : {14.7, 101.3, 0.0}) {
        for (const std::string& t : texts) {
          const Outcome fast = Check(rule, t, atmosphere, true);
          const Outcome slow = Check(rule, t, atmosphere, false);
          SCOPED_TRACE(testing::Message() << "system " << u << " quantity " << q << " '" << t << "'");
          ASSERT_EQ(fast.verdict, slow.verdict);
          ASSERT_EQ(fast.kept, slow.kept);
          ASSERT_EQ(std::memcmp(&fast.value, &slow.value, sizeof(double)), 0)
              << fast.value << " " << slow.value;
        }
      }
    }
  }
  EXPECT_GT(rows, 40);
}

}  // namespace
}  // namespace hydrel
