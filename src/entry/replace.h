// Replaces every occurrence of a find text ("?" matches any character,
// letters compared without case).
#pragma once

#include <string>
#include <string_view>

namespace hydrel {

void ReplaceText(std::string& text, std::string_view find, std::string_view replacement);

}  // namespace hydrel
