// The string operations of Foundation that the panes use, on UTF-8 text: comparisons that ignore case (full
// Unicode case folding, as NSCaseInsensitiveSearch), the integer value of a text and path arithmetic.
#pragma once

#include <cstdint>
#include <string>

namespace cocoa {

// Whether the two texts are equal once both are case-folded; bytes that are no valid UTF-8 stand for U+FFFD.
bool CaseInsensitiveEqual(const std::string& inLeft, const std::string& inRight);
// Whether inText contains inPart once both are case-folded; an empty inPart is contained in nothing, as in
// Foundation's rangeOfString:.
bool CaseInsensitiveContains(const std::string& inText, const std::string& inPart);

// integerValue: the decimal integer at the start of inText after white space, with an optional sign ("25.4.1"
// reads 25, " 7x" 7); 0 when there is none; held at the int64 limits when it is larger.
int64_t IntegerValue(const std::string& inText);

// stringByDeletingLastPathComponent: inPath without its last name and the "/" before it ("/a/b.app" reads
// "/a", "/a.app" and "/" read "/", "a" reads ""); trailing "/" are ignored.
std::string StringByDeletingLastPathComponent(const std::string& inPath);

// stringByReplacingOccurrencesOfString:withString: every occurrence of inTarget (not empty) replaced, left to
// right.
std::string StringByReplacingOccurrences(const std::string& inText, const std::string& inTarget,
                                         const std::string& inReplacement);

}  // namespace cocoa
