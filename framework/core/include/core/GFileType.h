// GFileType: one kind of document, with its description, extension and HFS creator and type codes.
#pragma once

#include "core/GBuffer.h"
#include "core/GString.h"
#include "core/GTypes.h"

// A record of the file-type registry, which owns it. The description is a string id, or the own text
// mDescription when the id is kOwnDescription. Creator and type are four characters each.
class GFileType {
public:
  // The description id that means "use the own description text".
  static constexpr u32 kOwnDescription = 0xFFFFFFFF;

  // A type described by the string inDescriptionID, with the extension (without the dot) and the four
  // characters of the creator and type codes; the own description is empty.
  GFileType(u32 inDescriptionID, const GString& inExtension, const char* inCreator, const char* inType, u32 inID);
  GFileType(const GFileType&) = delete;
  GFileType& operator=(const GFileType&) = delete;

  // The own description when the id is kOwnDescription, else the text of the id in the current language
  // (GString::kEmpty when none has it). The reference is valid until the string tables change.
  const GString& GetDescription() const;
  // The extension without the dot.
  const GString& GetExtension() const { return mExtension; }
  u32 GetID() const { return mID; }
  // The first four bytes of the code as a big-endian number (the first character in the highest byte), the
  // form of HFS creator and type codes; missing bytes count as 0.
  u32 GetCreator() const;
  u32 GetType() const;

private:
  u32 mDescriptionID;
  GString mDescription;
  GString mExtension;
  GBuffer mCreator;
  GBuffer mType;
  u32 mID;
};
