// References to user-visible texts and their resolution through the string tables.
#include "core/GStringID.h"

#include "core/GStringTables.h"

namespace {

// Kind 1: the text of a string id in the language being resolved, else in "enUS" (the framework's own texts
// exist in English alone, and a message must not lose its reason); an id missing in both gives an empty text.
class GStringIDArgID final : public GStringIDArg {
public:
  explicit GStringIDArgID(u32 inID) : mID(inID) {}
  u32 GetKind() const override { return kStringID; }
  GStringIDArg* Clone() const override { return new GStringIDArgID(mID); }
  bool GetText(const GString& inLanguage, GString& outText) const override {
    if (!GStringTables::LookupStringForLanguage(inLanguage, mID, outText))
      GStringTables::LookupStringForLanguage(GString("enUS"), mID, outText);
    // The lookup always reports success, so a missing id never makes the message around it fail.
    return true;
  }

private:
  u32 mID;
};

// Kind 2: an integer, printed as signed decimal whatever the appender's name suggests.
class GStringIDArgInteger final : public GStringIDArg {
public:
  explicit GStringIDArgInteger(i32 inValue) : mValue(inValue) {}
  u32 GetKind() const override { return kInteger; }
  GStringIDArg* Clone() const override { return new GStringIDArgInteger(mValue); }
  bool GetText(const GString&, GString& outText) const override {
    outText.SetInt(mValue);
    return true;
  }

private:
  i32 mValue;
};

// Kind 3: a text, unchanged.
class GStringIDArgString final : public GStringIDArg {
public:
  explicit GStringIDArgString(const GString& inText) : mText(inText) {}
  u32 GetKind() const override { return kString; }
  GStringIDArg* Clone() const override { return new GStringIDArgString(mText); }
  bool GetText(const GString&, GString& outText) const override {
    outText = mText;
    return true;
  }

private:
  GString mText;
};

// Kind 5: a nested reference, resolved in the same language.
class GStringIDArgNested final : public GStringIDArg {
public:
  explicit GStringIDArgNested(const GStringID& inID) : mID(inID) {}
  u32 GetKind() const override { return kNested; }
  GStringIDArg* Clone() const override { return new GStringIDArgNested(mID); }
  bool GetText(const GString& inLanguage, GString& outText) const override {
    // A failure of the nested reference fails the outer resolution as well.
    return mID.GetStringForLanguage(inLanguage, outText);
  }

private:
  GStringID mID;
};

}  // namespace

GStringIDArg::~GStringIDArg() = default;

GStringID::GStringID() : mID(0) {}

GStringID::GStringID(u32 inID) : mID(inID) {}

GStringID::GStringID(const GString& inText) : mID(0), mLiteral(inText) {}

GStringID::GStringID(const GStringID& inOther) : mID(0) { CopyFrom(inOther); }

GStringID& GStringID::operator=(const GStringID& inOther) {
  CopyFrom(inOther);
  return *this;
}

GStringID::~GStringID() { ClearArgs(); }

// Self-copy returns early, because ClearArgs would otherwise delete the arguments about to be
// cloned.
void GStringID::CopyFrom(const GStringID& inOther) {
  if (&inOther == this) {
    return;
  }
  ClearArgs();
  mID = inOther.mID;
  mLiteral = inOther.mLiteral;
  for (i32 i = 0; i < inOther.mArgs.mCount; ++i) {
    // The arguments are cloned so that each GStringID owns, and later deletes, its own.
    AddArg(inOther.mArgs[i]->Clone());
  }
}

// Arguments are ignored here: an id of 0 with no literal counts as empty even if arguments remain.
bool GStringID::IsEmpty() const { return mID == 0 && mLiteral.IsEmpty(); }

i32 GStringID::GetArgCount() const { return mArgs.mCount; }

void GStringID::ClearArgs() {
  for (i32 i = mArgs.mCount - 1; i >= 0; --i) {
    delete mArgs[i];
  }
  mArgs.RemoveAll();
}

// The argument's ownership passes to this object, and it is deleted if Append throws, so callers
// may hand over freshly allocated arguments.
void GStringID::AddArg(GStringIDArg* inArg) {
  try {
    mArgs.Append(inArg);
  } catch (...) {
    delete inArg;
    throw;
  }
}

void GStringID::AddStringIDArg(u32 inID) { AddArg(new GStringIDArgID(inID)); }

void GStringID::AddUIntArg(i32 inValue) { AddArg(new GStringIDArgInteger(inValue)); }

void GStringID::AddStringArg(const GString& inText) { AddArg(new GStringIDArgString(inText)); }

void GStringID::AddIDArg(const GStringID& inID) { AddArg(new GStringIDArgNested(inID)); }

// Joins two references into one. For example, an id-5 reference += literal "x" becomes the literal
// "%1%2" with the two as nested arguments, resolving to the text of id 5 followed by "x".
GStringID& GStringID::operator+=(const GStringID& inOther) {
  if (IsEmpty()) {
    CopyFrom(inOther);
    return *this;
  }
  if (inOther.IsEmpty()) {
    return *this;
  }
  // Both copies are made before *this changes, so an allocation failure leaves it as it was.
  GStringIDArg* left = new GStringIDArgNested(*this);
  GStringIDArg* right = nullptr;
  try {
    right = new GStringIDArgNested(inOther);
  } catch (...) {
    delete left;
    throw;
  }
  ClearArgs();
  mID = 0;
  mLiteral = GString("%1%2");
  AddArg(left);
  AddArg(right);
  return *this;
}

// An id takes precedence over the literal. An id missing in this language fails without falling
// back, unlike kind-1 arguments.
bool GStringID::GetStringForLanguage(const GString& inLanguage, GString& outText) const {
  if (mID != 0) {
    if (!GStringTables::LookupStringForLanguage(inLanguage, mID, outText)) {
      return false;
    }
  } else {
    outText = mLiteral;
  }
  const i32 count = mArgs.mCount;
  if (count == 0) {
    return true;
  }
  // All argument texts are gathered before any formatting; any failure clears the output and fails
  // the whole resolution.
  GArray<GString> texts;
  texts.Reserve(count);
  for (i32 i = 0; i < count; ++i) {
    GString& text = texts.Append(GString());
    if (!mArgs[i]->GetText(inLanguage, text)) {
      outText.Clear();
      return false;
    }
  }
  GArray<GString*> argList;
  argList.Reserve(count);
  for (i32 i = 0; i < count; ++i) {
    argList.Append(&texts[i]);
  }
  // Format receives the argument texts in the order the arguments were added.
  outText.Format(argList);
  return true;
}

// The current language is tried first, then "enUS" if it differs. If both fail, outText holds
// whatever the last attempt left.
void GStringID::GetString(GString& outText) const {
  GString language;
  GStringTables::GetCurrentLanguage(language);
  if (GetStringForLanguage(language, outText)) {
    return;
  }
  const GString defaultLanguage("enUS");
  if (language != defaultLanguage) {
    GetStringForLanguage(defaultLanguage, outText);
  }
}

GString GStringID::ToString() const {
  GString text;
  GetString(text);
  return text;
}
