// GStringID: a reference to a user-visible text, a string id or a literal, with typed arguments.
#pragma once

#include "core/GAllocator.h"
#include "core/GArray.h"
#include "core/GString.h"
#include "core/GTypes.h"

class GPathName;

// One argument of a GStringID: a value of one kind that gives a text when the reference is resolved.
// Each argument owns its value; a GStringID owns its arguments.
class GStringIDArg : public GFastAllocatable {
public:
  // The argument kinds.
  enum Kind : u32 {
    kStringID = 1,  // the text of a string id in the language being resolved, else in "enUS"; else empty
    kInteger = 2,   // a 32-bit integer printed as signed decimal
    kString = 3,    // a text, unchanged
    kPathName = 4,  // a path in its generic "/"-separated form
    kNested = 5,    // a nested reference resolved in the same language; failing fails the whole resolution
    kLength = 6     // a length in points, in the current measurement unit with 4 decimals
  };

  virtual ~GStringIDArg();
  // The kind of the argument.
  virtual u32 GetKind() const = 0;
  // A deep copy of the argument.
  virtual GStringIDArg* Clone() const = 0;
  // The text of the argument in inLanguage into outText; false ends the whole resolution.
  virtual bool GetText(const GString& inLanguage, GString& outText) const = 0;
};

// A reference to a text: the string id mID, or, when mID is 0, the literal mLiteral; plus arguments that
// fill the placeholders "%1" to "%9" in order when the reference is resolved. References are resolved as
// late as possible, in the current language and then in "enUS"; the "Neutral" table is not consulted
// unless it is the current language. A reference is a plain value (deep copies, no lock) used by one
// thread at a time.
class GStringID {
public:
  // An empty reference: no id, empty literal, no arguments.
  GStringID();
  // A reference to the string id inID.
  explicit GStringID(u32 inID);
  // A literal reference.
  explicit GStringID(const GString& inText);
  GStringID(const GStringID& inOther);
  GStringID& operator=(const GStringID& inOther);
  ~GStringID();

  // Makes this a deep copy of inOther (id, literal, then every argument).
  void CopyFrom(const GStringID& inOther);

  // True when the id is 0 and the literal is empty, whatever the arguments.
  bool IsEmpty() const;
  // The string id (0 for a literal reference).
  u32 GetID() const { return mID; }
  // The number of arguments.
  i32 GetArgCount() const;
  // Deletes every argument; id and literal stay.
  void ClearArgs();

  // Appenders: each adds one argument at the end of the list.
  void AddStringIDArg(u32 inID);
  void AddUIntArg(i32 inValue);
  void AddStringArg(const GString& inText);
  void AddPathNameArg(const GPathName& inPathName);
  void AddIDArg(const GStringID& inID);
  void AddLengthArg(double inPoints);
  // (AddPathNameArg is defined with the path names, AddLengthArg with the measurement units.)

  // Concatenation: an empty reference becomes a copy of inOther, an empty inOther changes nothing, and
  // otherwise this becomes the literal "%1%2" with a copy of its old value and a copy of inOther as
  // nested arguments.
  GStringID& operator+=(const GStringID& inOther);

  // Resolves the reference in inLanguage's table alone into outText. False, with outText cleared, when the
  // id or a nested reference's id is missing there.
  bool GetStringForLanguage(const GString& inLanguage, GString& outText) const;
  // Resolves in the current language, then in "enUS"; outText stays cleared when both fail.
  void GetString(GString& outText) const;
  // The text that GetString gives.
  GString ToString() const;

private:
  // Appends inArg; the reference owns it (also when appending fails).
  void AddArg(GStringIDArg* inArg);

  u32 mID;
  GString mLiteral;
  GArray<GStringIDArg*> mArgs;
};
