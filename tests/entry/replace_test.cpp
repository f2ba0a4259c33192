#include "entry/replace.h"

#include <gtest/gtest.h>

#include <string>

namespace hydrel {
namespace {

TEST(ReplaceTextTest, Cases) {
  struct Case {
    const char* text;
    const char* find;
    const char* replacement;
    const char* result;
  };
  const Case cases[] = {
      {"1-2-3", "-", "", "123"},               // every occurrence
      {"Hello", "L", "x", "Hexxo"},            // letters in either case
      {"a1b2c2", "?2", "Z", "a1ZZ"},           // "?" matches any character
      {"aaa", "a", "aa", "aaaaaa"},            // the replacement is not searched again
      {"abab", "ab", "b", "bb"},
      {"none", "x", "y", "none"},
      {"ab", "abc", "x", "ab"},                // find text longer than the text
      {"keep", "", "x", "keep"},               // an empty find text changes nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.find);
    std::string text = c.text;
    ReplaceText(text, c.find, c.replacement);
    EXPECT_EQ(text, c.result);
  }
}

}  // namespace
}  // namespace hydrel
