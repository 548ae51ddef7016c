// Byte-level helpers of the path classes: paths are worked on in their UTF-8 form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace PathText {

// The parts of inText between the separators; empty parts are kept only with inKeepEmpty.
std::vector<std::string_view> Split(std::string_view inText, char inSeparator, bool inKeepEmpty);
// The parts with inSeparator between each two.
std::string Join(const std::vector<std::string_view>& inParts, char inSeparator);
// The number of UTF-16 units of a UTF-8 text (every unit is one sequence of one to three bytes).
int CountUnits(std::string_view inText);
// Every inOld byte of ioText becomes inNew.
void ReplaceByte(std::string& ioText, char inOld, char inNew);

// The normalised form of a path text into outText; false, with outText untouched, when the text is normalised
// already.
bool Normalise(std::string_view inText, std::string& outText);

}  // namespace PathText
