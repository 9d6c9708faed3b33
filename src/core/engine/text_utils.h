#pragma once

#include <string>
#include <vector>

namespace rinkabo {

inline constexpr char16_t kCrLf[] = u"\r\n";

// Replaces each occurrence of `find` (not empty); the search resumes behind each inserted
// replacement, so runs can survive one call (CRLF CRLF CRLF -> CRLF CRLF).
std::u16string ReplaceAll(const std::u16string& text, const std::u16string& find,
                          const std::u16string& replacement);

// Splits at every non-overlapping occurrence of `delimiter`; never returns an empty array.
std::vector<std::u16string> SplitText(const std::u16string& text, const std::u16string& delimiter);

// Backslash escapes: \n -> CR LF, \t -> TAB, \x -> x; a trailing lone backslash stays.
std::u16string ExpandEscapes(const std::u16string& text);

// The fixed point of ReplaceAll(text, CRLF CRLF, CRLF) in one linear pass: every run of
// consecutive CR LF pairs becomes a single CR LF.
std::u16string CollapseBlankLines(const std::u16string& text);

}  // namespace rinkabo
