// An action parameter block: typed values under four-character keys, in the order the keys were first set.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "illustrator/HostTypes.h"

namespace aihost {

// One typed value. Texts are bytes: UTF-8 for kUnicode, as the caller gave them for kString.
struct ParameterValue {
  enum class Type { kInteger, kBoolean, kString, kUnicode };

  Type mType = Type::kInteger;
  std::int32_t mInteger = 0;
  bool mBoolean = false;
  std::string mText;

  static ParameterValue Integer(std::int32_t inValue);
  static ParameterValue Boolean(bool inValue);
  static ParameterValue String(std::string inValue);
  static ParameterValue Unicode(std::string inUTF8);

  bool operator==(const ParameterValue& inOther) const;
  bool operator!=(const ParameterValue& inOther) const { return !(*this == inOther); }
};

struct ParameterEntry {
  AIActionParamKey mKey = 0;
  ParameterValue mValue;

  bool operator==(const ParameterEntry& inOther) const { return mKey == inOther.mKey && mValue == inOther.mValue; }
};

// 'frmt' = "PDF File Format", 'btop' = 8, 'bdoc' = true, 'name' = u"/tmp/x.pdf".
std::ostream& operator<<(std::ostream& ioStream, const ParameterEntry& inEntry);
// A key as its four characters, "'frmt'".
std::string KeyText(AIActionParamKey inKey);

class ParameterBlock {
public:
  // A new key goes last; a key set again keeps its place and takes the new value and type.
  void Set(AIActionParamKey inKey, ParameterValue inValue);
  // The value of a key, or null.
  const ParameterValue* Find(AIActionParamKey inKey) const;
  const std::vector<ParameterEntry>& Entries() const { return mEntries; }

private:
  std::vector<ParameterEntry> mEntries;
};

}  // namespace aihost
