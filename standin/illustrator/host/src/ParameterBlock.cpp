// Action parameter blocks and their printing.
#include "aihost/ParameterBlock.h"

#include <algorithm>
#include <utility>

#include "illustrator/AIError.h"

namespace aihost {

// Each factory fills only the member for its type and leaves the others at their defaults.
ParameterValue ParameterValue::Integer(std::int32_t inValue) {
  ParameterValue value;
  value.mType = Type::kInteger;
  value.mInteger = inValue;
  return value;
}

ParameterValue ParameterValue::Boolean(bool inValue) {
  ParameterValue value;
  value.mType = Type::kBoolean;
  value.mBoolean = inValue;
  return value;
}

ParameterValue ParameterValue::String(std::string inValue) {
  ParameterValue value;
  value.mType = Type::kString;
  value.mText = std::move(inValue);
  return value;
}

ParameterValue ParameterValue::Unicode(std::string inUTF8) {
  ParameterValue value;
  value.mType = Type::kUnicode;
  value.mText = std::move(inUTF8);
  return value;
}

// Only the member for the type is compared, and the types must match first, so String("a") and
// Unicode("a") are unequal.
bool ParameterValue::operator==(const ParameterValue& inOther) const {
  if (mType != inOther.mType)
    return false;
  switch (mType) {
    case Type::kInteger:
      return mInteger == inOther.mInteger;
    case Type::kBoolean:
      return mBoolean == inOther.mBoolean;
    case Type::kString:
    case Type::kUnicode:
      return mText == inOther.mText;
  }
  // Reached only when mType holds a value outside the enumerators.
  return false;
}

// Prints the key with the same formatting that ai::Error::CodeText gives error codes.
std::string KeyText(AIActionParamKey inKey) { return ai::Error::CodeText(static_cast<ASErr>(inKey)); }

// Prints as "key = value". Integers come out plain, booleans as true or false, strings in double
// quotes, and Unicode text in double quotes after a u. The text is written as it is stored.
std::ostream& operator<<(std::ostream& ioStream, const ParameterEntry& inEntry) {
  ioStream << KeyText(inEntry.mKey) << " = ";
  const ParameterValue& value = inEntry.mValue;
  switch (value.mType) {
    case ParameterValue::Type::kInteger:
      return ioStream << value.mInteger;
    case ParameterValue::Type::kBoolean:
      return ioStream << (value.mBoolean ? "true" : "false");
    case ParameterValue::Type::kString:
      return ioStream << '"' << value.mText << '"';
    case ParameterValue::Type::kUnicode:
      return ioStream << "u\"" << value.mText << '"';
  }
  return ioStream;
}

// An existing key keeps its place and only gets the new value, and a new key is appended. A block
// filled only through Set therefore holds each key once, in the order the keys were first set.
void ParameterBlock::Set(AIActionParamKey inKey, ParameterValue inValue) {
  const auto found = std::find_if(mEntries.begin(), mEntries.end(),
                                  [inKey](const ParameterEntry& inEntry) { return inEntry.mKey == inKey; });
  if (found != mEntries.end()) {
    found->mValue = std::move(inValue);
    return;
  }
  mEntries.push_back({inKey, std::move(inValue)});
}

// The pointer points into mEntries, and a later Set that appends can move the vector and leave it
// dangling.
const ParameterValue* ParameterBlock::Find(AIActionParamKey inKey) const {
  for (const ParameterEntry& entry : mEntries) {
    if (entry.mKey == inKey)
      return &entry.mValue;
  }
  return nullptr;
}

}  // namespace aihost
