// File types and the process's registry of them.
#include "core/GFileType.h"

#include "core/GArray.h"
#include "core/GFileTypeRegistry.h"
#include "core/GHashMap.h"
#include "core/GStringTables.h"
#include "core/GUTF8Encoding.h"

namespace {

// The English texts that Initialise registers, by string id. The built-in types below give these
// ids as their descriptions.
const GStringTableItem kFileTypeStrings[] = {
    {7000, "PDF Files"},
    {7005, "ICC Profile"},
    {7006, "Temporary File"},
    {7007, "Text Document"},
    {7008, "PostScript Document"},
    {7009, "QuarkXPress PDF Export Options"},
    {7010, "Adobe PDF Settings"},
    {7011, "QuarkXPress Print Styles"},
    {7012, "InDesign PDF Styles"},
    {7013, "InDesign Printer Styles"},
    {7015, "PostScript Printer Definition"},
    {7016, "Executable Files"},
    {7019, "Adobe Print Settings"},
    {7023, "XML File"},
    {7024, "QuarkXPress PDF Output Style"},
    {7025, "QuarkXPress PS Output Style"},
    {7231, "Comma Separated Values"},
    {7232, "Adobe Color Table"},
    {7233, "Adobe Photoshop Swatch"},
    {7234, "Adobe Swatch Exchange"},
    {7200, "Undefined"},
    {7201, "Not Implemented"},
    {7202, "Empty"},
    {7203, "Portable Document Format (PDF)"},
    {7204, "PostScript"},
    {7205, "Extended PostScript"},
    {7206, "JPG"},
    {7207, "GIF"},
    {7208, "TIFF"},
    {7209, "Bitmap"},
    {7210, "CMap"},
    {7211, "MMType1"},
    {7212, "WinType1"},
    {7213, "PS Type1"},
    {7214, "OpenType CFF"},
    {7215, "TrueType"},
    {7216, "OpenType CFF TrueType"},
    {7217, "TrueType Collection"},
    {7218, "Type1 Mac SFNT"},
    {7219, "TrueType Mac"},
    {7220, "Not Implemented (previously: Mac Resource Fork)"},
    {7221, "ICC Profile"},
    {7222, "FontMetrics"},
    {7223, "XML"},
};

// One built-in type: its registry id, its description's string id, its extension, and its
// four-character creator and type codes.
struct BuiltInType {
  u32 id;
  u32 descriptionID;
  const char* extension;
  const char* creator;
  const char* type;
};

// These rows are added in this order, and the index keeps the first type for each extension. So
// "xml" finds id 26, and ids 27 and 28 can only be found by FindByID.
const BuiltInType kBuiltInTypes[] = {
    {1, 7000, "pdf", "CARO", "PDF "},  {6, 7005, "icc", "sync", "prof"},   {7, 7005, "icm", "sync", "prof"},
    {8, 7005, "pf", "KCMM", "prof"},   {9, 7006, "tmp", "????", "TEXT"},   {12, 7010, "joboptions", "DSTL", "JOpt"},
    {14, 7007, "txt", "????", "TEXT"}, {15, 7008, "ps", "LMAN", "TEXT"},   {16, 7009, "qpo", "LMAN", "XQPO"},
    {17, 7011, "qpj", "XPR3", "XQPJ"}, {18, 7012, "pdfs", "LMAN", "TEXT"}, {19, 7013, "prst", "LMAN", "TEXT"},
    {21, 7015, "ppd", "ALD5", "TEXT"}, {10, 7016, "exe", "????", "APPL"},  {23, 7019, "printsettings", "????", "????"},
    {26, 7023, "xml", "????", "????"}, {27, 7024, "xml", "XPR3", "XML "},  {28, 7025, "xml", "XPR3", "XML "},
    {36, 7231, "csv", "????", "TEXT"}, {37, 7232, "act", "8BIM", "8BCT"},  {38, 7233, "aco", "8BIM", "8BCO"},
    {39, 7234, "ase", "ART5", "ASE "},
};

// The registry's records and extension index; both exist between Initialise (or the first Add) and Terminate.
GArray<GFileType*>* sRecords = nullptr;
// Keyed by the UTF-8 bytes of the lower-cased extension, so lookups ignore case.
GHashMap<GBuffer, GFileType*>* sIndex = nullptr;

// Packs the first four bytes with the first byte highest and pads missing bytes with zero. A
// two-byte code ab gives 0x61620000.
u32 BigEndianCode(const GBuffer& inCode) {
  u32 value = 0;
  for (i32 index = 0; index < 4; ++index) {
    const u8 byte = index < inCode.mLength ? inCode.mData[index] : 0;
    value = (value << 8) | byte;
  }
  return value;
}

GBuffer IndexKey(const GString& inExtension) {
  GString lower(inExtension);
  lower.ToLower();
  return lower.GetBytes(GUTF8Encoding::GetInstance());
}

}  // namespace

GFileType::GFileType(u32 inDescriptionID, const GString& inExtension, const char* inCreator, const char* inType,
                     u32 inID)
    : mDescriptionID(inDescriptionID), mExtension(inExtension), mCreator(inCreator), mType(inType), mID(inID) {}

const GString& GFileType::GetDescription() const {
  // A type with kOwnDescription uses its own text; any other id is looked up in the string tables.
  return mDescriptionID == kOwnDescription ? mDescription : GStringTables::GetString(mDescriptionID);
}

u32 GFileType::GetCreator() const { return BigEndianCode(mCreator); }

u32 GFileType::GetType() const { return BigEndianCode(mType); }

void GFileTypeRegistry::Initialise() {
  // The strings are registered before the types that refer to them are added.
  GStringTables::RegisterStrings(GBuffer("enUS"), "WinAnsiEncoding", kFileTypeStrings,
                                 static_cast<i32>(sizeof(kFileTypeStrings) / sizeof(kFileTypeStrings[0])), false);
  for (const BuiltInType& row : kBuiltInTypes)
    Add(new GFileType(row.descriptionID, GString(row.extension), row.creator, row.type, row.id));
}

// The first Add creates both containers, so Add works without Initialise. Every type is kept in
// sRecords, but the index keeps an extension's first type only.
void GFileTypeRegistry::Add(GFileType* inType) {
  if (sRecords == nullptr) {
    sRecords = new GArray<GFileType*>;
    sIndex = new GHashMap<GBuffer, GFileType*>;
  }
  sRecords->Append(inType);
  const GBuffer key = IndexKey(inType->GetExtension());
  i32 slot;
  if (sIndex->Find(key, slot) < 0)
    sIndex->Insert(key, inType);
}

// A linear search that returns the first type with the id, or null before any Add.
GFileType* GFileTypeRegistry::FindByID(u32 inID) {
  if (sRecords == nullptr)
    return nullptr;
  for (i32 index = 0; index < sRecords->mCount; ++index) {
    if ((*sRecords)[index]->GetID() == inID)
      return (*sRecords)[index];
  }
  return nullptr;
}

GFileType* GFileTypeRegistry::FindByExtension(const GString& inExtension) {
  if (sIndex == nullptr)
    return nullptr;
  i32 slot;
  if (sIndex->Find(IndexKey(inExtension), slot) < 0)
    return nullptr;
  return sIndex->ValueAt(slot);
}

// The index only points into the records, so it goes first. The records are then deleted newest
// first. Afterwards lookups return null, and a later Add starts over.
void GFileTypeRegistry::Terminate() {
  if (sRecords == nullptr)
    return;
  delete sIndex;
  sIndex = nullptr;
  for (i32 index = sRecords->mCount - 1; index >= 0; --index)
    delete (*sRecords)[index];
  delete sRecords;
  sRecords = nullptr;
}
