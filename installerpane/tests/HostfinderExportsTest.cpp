// Tests of what the Hostfinder bundle exports, reached as the Installer reaches them: by name in the loaded
// library. The constants, the numbering of display names and the scan's depth rule.
#include "installerpane/Hostfinder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <elf.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/PaneTest.h"
#include "testing/RowName.h"

namespace {

using installer::testing::Application;
using installer::testing::BundleSpec;

// The Installer calls the exports from code that knows no C++ exceptions: nothing may leave them.
static_assert(noexcept(getDisplayName(std::declval<const std::vector<std::string>&>())));
static_assert(noexcept(getBundles(std::declval<const std::string&>(), std::declval<std::vector<std::string>&>(), 0)));

using GetDisplayNameProc = std::string (*)(const std::vector<std::string>&) noexcept;
using GetBundlesProc = std::vector<std::string> (*)(const std::string&, std::vector<std::string>&, int32_t) noexcept;

// The library file of the bundle.
std::string LibraryPath() { return std::string(hostfinder::testing::kBundlePath) + "/Contents/MacOS/Hostfinder.so"; }

// The bundle's library, loaded for each test.
class Exports {
public:
  // RTLD_NOW resolves every undefined symbol at load, so a library that needs something absent
  // fails here rather than on first call; mLibrary then stays null and dlerror() holds the reason.
  Exports() : mLibrary(dlopen(LibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Exports() {
    if (mLibrary != nullptr)
      dlclose(mLibrary);
  }
  // A failed load makes every lookup return null instead of calling dlsym on a null handle, so the
  // tests fail on their assertions rather than crash.
  void* Symbol(const char* inName) const { return mLibrary == nullptr ? nullptr : dlsym(mLibrary, inName); }
  // Calling through these casts is correct only while the exported functions keep exactly the
  // signatures of the two pointer types above.
  GetDisplayNameProc DisplayName() const { return reinterpret_cast<GetDisplayNameProc>(Symbol("getDisplayName")); }
  GetBundlesProc Bundles() const { return reinterpret_cast<GetBundlesProc>(Symbol("getBundles")); }

private:
  // Owned handle, null when loading failed; the destructor closes it once.
  void* mLibrary;
};

TEST(HostfinderExports, TheConstantsAndNothingElseOfThePane) {
  const Exports exports;
  // Asserting on the first lookup stops the test when the library did not load, and dlerror() then
  // prints why.
  ASSERT_NE(exports.Symbol("cCSAppId"), nullptr) << dlerror();
  // A symbol's address is the object itself, so each string export must be the character array;
  // were it a char pointer variable, these bytes would be the pointer's.
  EXPECT_STREQ(static_cast<const char*>(exports.Symbol("cCSAppId")), "com.adobe.illustrator");
  EXPECT_STREQ(static_cast<const char*>(exports.Symbol("cCSAppDisplayName")), "Illustrator CC 2021");
  EXPECT_STREQ(static_cast<const char*>(exports.Symbol("cCSAppFolder")), "Illustrator");
  // Numeric exports are read as 32-bit ints stored at the symbol's address.
  const std::pair<const char*, int32_t> kNumbers[] = {
      {"cCSVersionSupported", 25}, {"cCSBundleVersionDivFactor", 1}, {"cRecursiveDirDepth", 1}};
  for (const auto& [name, value] : kNumbers) {
    ASSERT_NE(exports.Symbol(name), nullptr) << name;
    EXPECT_EQ(*static_cast<const int32_t*>(exports.Symbol(name)), value) << name;
  }
  // Both functions are looked up by their plain names, so they must be exported unmangled.
  EXPECT_NE(exports.DisplayName(), nullptr);
  EXPECT_NE(exports.Bundles(), nullptr);
  // The mangled name of RezediverarAZ2021::title(): dlsym searches the dynamic symbols, so the
  // pane class's members must not be exported there.
  EXPECT_EQ(exports.Symbol("_ZN17RezediverarAZ20215titleEv"), nullptr) << "the pane's methods stay inside";
}

// What an ELF shared library says of its links: the libraries it needs and the symbols it defines.
struct LinkInfo {
  // False when the file could not be read as a 64-bit ELF file; the two lists are then empty.
  bool mRead = false;
  // DT_NEEDED names, in the order of the dynamic section.
  std::vector<std::string> mNeeded;
  // Defined names from both SHT_SYMTAB and SHT_DYNSYM sections, so one name may appear twice.
  std::vector<std::string> mDefined;
};

// Reads the dynamic section and the symbol tables of a 64-bit ELF file; mRead false when it is none.
LinkInfo ReadLinkInfo(const std::string& inPath) {
  // A missing file reads as empty text, which fails the size check below and leaves mRead false.
  std::ifstream in(inPath, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LinkInfo info;
  Elf64_Ehdr header;
  if (file.size() < sizeof header)
    return info;
  // Copied rather than cast, since the string's buffer gives no alignment guarantee for the header
  // struct.
  std::memcpy(&header, file.data(), sizeof header);
  // Only the magic and the 64-bit class are checked, and the whole section header table must lie
  // inside the file; the product is taken in 64 bits.
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shoff + uint64_t{header.e_shnum} * sizeof(Elf64_Shdr) > file.size())
    return info;
  // With e_shnum zero the table is empty and the file still counts as read, with empty lists.
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), file.data() + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));
  // Reads a name from a string table section; c_str() guarantees a NUL after the last byte, so a
  // name without its terminator stops at the file's end, and an offset past the end gives an empty
  // name.
  const auto text = [&](const Elf64_Shdr& inStrings, uint64_t inOffset) {
    const uint64_t at = inStrings.sh_offset + inOffset;
    return at < file.size() ? std::string(file.c_str() + at) : std::string();
  };
  for (const Elf64_Shdr& section : sections) {
    // Skips a section whose linked index is out of range or whose data runs past the file, so no
    // entry is read out of bounds.
    if (section.sh_link >= sections.size() || section.sh_offset + section.sh_size > file.size())
      continue;
    // For the dynamic section and the symbol tables alike, sh_link names the string table their
    // name offsets refer to.
    const Elf64_Shdr& strings = sections[section.sh_link];
    if (section.sh_type == SHT_DYNAMIC) {
      // Steps one whole entry at a time and stops once the next entry no longer fits in sh_size.
      for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size; at += sizeof(Elf64_Dyn)) {
        Elf64_Dyn entry;
        std::memcpy(&entry, file.data() + section.sh_offset + at, sizeof entry);
        if (entry.d_tag == DT_NEEDED)
          info.mNeeded.push_back(text(strings, entry.d_un.d_val));
      }
    } else if (section.sh_type == SHT_SYMTAB || section.sh_type == SHT_DYNSYM) {
      for (uint64_t at = 0; at + sizeof(Elf64_Sym) <= section.sh_size; at += sizeof(Elf64_Sym)) {
        Elf64_Sym symbol;
        std::memcpy(&symbol, file.data() + section.sh_offset + at, sizeof symbol);
        // SHN_UNDEF entries are symbols the library takes from elsewhere, and st_name 0 has no
        // name; both are left out.
        if (symbol.st_shndx != SHN_UNDEF && symbol.st_name != 0)
          info.mDefined.push_back(text(strings, symbol.st_name));
      }
    }
  }
  // Set even when no dynamic section or symbol table was found, since the header itself was valid.
  info.mRead = true;
  return info;
}

// Whether inNeeded is one of the libraries the bundle may need: the Installer's stand-in (in place of the
// system's frameworks), the C and C++ run-time, and the sanitizers' run-time in a sanitizer build.
bool IsAllowedLibrary(const std::string& inNeeded) {
  // Each name matches as lib<name>.so followed by nothing or a version: "libc.so.6" and
  // "libstdc++.so.6" pass, while "libcrypto.so" fails because its first seven characters are not
  // "libc.so".
  for (const char* name : {"standin_installer", "stdc++", "gcc_s", "c", "m", "asan", "ubsan"}) {
    const std::string file = std::string("lib") + name + ".so";
    if (inNeeded.compare(0, file.size(), file) == 0 && (inNeeded.size() == file.size() || inNeeded[file.size()] == '.'))
      return true;
  }
  return false;
}

// Whether a mangled name is a member of a class named G... (the framework, the link, the toolkit, the plug-in) or
// Q... (Qt): "_ZN", an optional "K", the name's length, then the class name.
bool IsForeignClassMember(const std::string& inSymbol) {
  // Only names in the nested _ZN form are considered, so plain C names such as getBundles never
  // match.
  if (inSymbol.compare(0, 3, "_ZN") != 0)
    return false;
  size_t at = 3;
  // K marks a const member function, as in the _ZNK example the test checks.
  if (at < inSymbol.size() && inSymbol[at] == 'K')
    ++at;
  const size_t digits = at;
  // Skips the length digits; when there are none, at still equals digits and the name does not
  // match.
  while (at < inSymbol.size() && std::isdigit(static_cast<unsigned char>(inSymbol[at])))
    ++at;
  // For _ZNK7GString6LengthEv: at passes K to 4, passes 7 to 5, finds G followed by upper-case S,
  // so true; for _ZN17RezediverarAZ20215titleEv the first letter after 17 is R, so false. Only
  // that letter and the next one's case are looked at.
  return at > digits && at + 1 < inSymbol.size() && (inSymbol[at] == 'G' || inSymbol[at] == 'Q') &&
         std::isupper(static_cast<unsigned char>(inSymbol[at + 1]));
}

// These three checks prove the predicate itself works, so the loop below cannot pass merely
// because nothing ever matches.
TEST(HostfinderExports, TheLibraryLinksNothingOfTheOtherSubsystems) {
  EXPECT_TRUE(IsForeignClassMember("_ZNK7GString6LengthEv"));
  EXPECT_TRUE(IsForeignClassMember("_ZN7QString8fromUtf8EPKci"));
  EXPECT_FALSE(IsForeignClassMember("_ZN17RezediverarAZ20215titleEv"));
  const LinkInfo info = ReadLinkInfo(LibraryPath());
  ASSERT_TRUE(info.mRead) << LibraryPath();
  for (const std::string& needed : info.mNeeded)
    EXPECT_TRUE(IsAllowedLibrary(needed)) << needed;
  // The exact unversioned name of the first allowed library must be among the needs, not merely
  // permitted.
  EXPECT_NE(std::find(info.mNeeded.begin(), info.mNeeded.end(), "libstandin_installer.so"), info.mNeeded.end());
  for (const std::string& symbol : info.mDefined)
    EXPECT_FALSE(IsForeignClassMember(symbol)) << symbol;
  // Proves the symbol tables really were read, so an empty mDefined cannot make the loop above
  // pass unnoticed.
  EXPECT_NE(std::find(info.mDefined.begin(), info.mDefined.end(), "getBundles"), info.mDefined.end());
}

// One call of getDisplayName: the names already listed and the name it must return.
struct NameRow {
  const char* name;
  std::vector<std::string> existing;
  const char* next;
};

// Once the plain name is in the list, in any case, the appended number equals the list's length:
// {plain, "Other", plain (1)} gives (3), not (2), while a list holding only unrelated names gives
// the plain name.
const NameRow kNameRows[] = {
    {"First", {}, "Illustrator CC 2021"},
    {"Second", {"Illustrator CC 2021"}, "Illustrator CC 2021 (1)"},
    {"Third", {"Illustrator CC 2021", "Illustrator CC 2021 (1)"}, "Illustrator CC 2021 (2)"},
    {"OtherCase", {"illustrator cc 2021"}, "Illustrator CC 2021 (1)"},
    {"NumberedFirst", {"Illustrator CC 2021 (1)", "Illustrator CC 2021"}, "Illustrator CC 2021 (2)"},
    {"Unrelated", {"Other"}, "Illustrator CC 2021"},
    {"NumberIsTheIndex", {"Illustrator CC 2021", "Other", "Illustrator CC 2021 (1)"}, "Illustrator CC 2021 (3)"},
};

class DisplayNameRows : public ::testing::TestWithParam<NameRow> {};

TEST_P(DisplayNameRows, NumbersByTheIndexOfTheSameName) {
  const Exports exports;
  ASSERT_NE(exports.DisplayName(), nullptr);
  // The list is taken by const reference, so each row's result depends only on that list.
  EXPECT_EQ(exports.DisplayName()(GetParam().existing), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Names, DisplayNameRows, ::testing::ValuesIn(kNameRows), testsupport::RowName());

// One bundle of a scan fixture: its path inside the root and what it is (none: a plain folder).
struct Item {
  // Path under the fixture's root, starting with a slash.
  std::string path;
  std::optional<BundleSpec> spec;
};

// The default application with only its version string changed.
BundleSpec Version(const char* inVersion) {
  BundleSpec spec = Application();
  spec.mVersion = inVersion;
  return spec;
}

// The default application with only its bundle identifier changed.
BundleSpec Identifier(const char* inIdentifier) {
  BundleSpec spec = Application();
  spec.mIdentifier = inIdentifier;
  return spec;
}

// One call of getBundles(folder, names, depth) and the folders it must return, in order.
struct ScanRow {
  const char* name;
  std::vector<Item> items;
  const char* folder;
  // The rows show that 0 finds nothing in a subfolder, 1 reaches one subfolder level but not two,
  // and 2 reaches two.
  int32_t depth;
  std::vector<std::string> names;  // the display names before the scan
  // The folders holding each qualifying application, not the .app paths themselves.
  std::vector<std::string> found;
};

const char kApp[] = "/Adobe Illustrator.app";

// Subfolders are searched only when their names match the rows' found folders in any case, and of
// several matches only the first by name; on a volume whose name matches, any subfolder is
// searched, again only the first by name, so a plain empty folder sorting first yields nothing.
// Identifiers match in any case, versions "24.0" and "250" and package type "BNDL" are refused, a
// bundle of another identifier is not entered, and a subfolder's find is returned before one
// directly in the folder.
const ScanRow kScanRows[] = {
    {"AppDirectlyInTheFolder",
     {{std::string("/Applications") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications"}},
    {"AppInAnIllustratorFolder",
     {{std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications/Adobe Illustrator 2021"}},
    {"OnlyTheFirstIllustratorFolderByName",
     {{std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()},
      {std::string("/Applications/Illustrator Extras") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications/Adobe Illustrator 2021"}},
    {"FolderNamesIgnoreCase",
     {{std::string("/Applications/adobe ILLUSTRATOR") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {"/Applications/adobe ILLUSTRATOR"}},
    {"NoOtherPlainFolder",
     {{std::string("/Applications/Adobe 2021") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {}},
    {"TwoLevelsDown",
     {{std::string("/Applications/Adobe Illustrator 2021/Illustrator Sub") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {}},
    {"DepthZero",
     {{std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()}},
     "/Applications",
     0,
     {},
     {}},
    {"DepthTwoGoesDeeper",
     {{std::string("/Applications/Adobe Illustrator 2021/Illustrator Sub") + kApp, Application()}},
     "/Applications",
     2,
     {},
     {"/Applications/Adobe Illustrator 2021/Illustrator Sub"}},
    {"OnAVolumeNamedIllustratorAnyFolderIsSearched",
     {{std::string("/Volumes/Illustrator Disk/Applications/Tools") + kApp, Application()}},
     "/Volumes/Illustrator Disk/Applications",
     1,
     {},
     {"/Volumes/Illustrator Disk/Applications/Tools"}},
    {"OnAVolumeNamedIllustratorOnlyTheFirstFolder",
     {{std::string("/Volumes/Illustrator Disk/Applications/Adobe Illustrator 2021") + kApp, Application()},
      {"/Volumes/Illustrator Disk/Applications/Adobe", std::nullopt}},
     "/Volumes/Illustrator Disk/Applications",
     1,
     {},
     {}},
    {"IdentifierIgnoresCase",
     {{std::string("/Applications") + kApp, Identifier("COM.Adobe.Illustrator")}},
     "/Applications",
     1,
     {},
     {"/Applications"}},
    {"Version24", {{std::string("/Applications") + kApp, Version("24.0")}}, "/Applications", 1, {}, {}},
    {"Version250", {{std::string("/Applications") + kApp, Version("250")}}, "/Applications", 1, {}, {}},
    {"NotAnApplication",
     {{std::string("/Applications") + kApp,
       [] {
         // The default application marked with another package type, which the scan must not take.
         BundleSpec spec = Application();
         spec.mPackageType = "BNDL";
         return spec;
       }()}},
     "/Applications",
     1,
     {},
     {}},
    {"ABundleOfAnotherIdentifierIsNotSearched",
     {{"/Applications/Illustrator Helper.app", Identifier("com.example.helper")},
      {std::string("/Applications/Illustrator Helper.app") + kApp, Application()}},
     "/Applications",
     1,
     {},
     {}},
    {"NamesContinueTheList",
     {{std::string("/Applications") + kApp, Application()},
      {std::string("/Applications/Adobe Illustrator 2021") + kApp, Application()}},
     "/Applications",
     1,
     {"Illustrator CC 2021"},
     {"/Applications/Adobe Illustrator 2021", "/Applications"}},
    {"MissingFolder", {}, "/Applications", 1, {}, {}},
};

// VolumeTest supplies Bundle and MakeFolder on a fixture root; each row supplies the layout.
class ScanRows : public installer::testing::VolumeTest, public ::testing::WithParamInterface<ScanRow> {};

TEST_P(ScanRows, FindsTheInstallationsTheDepthReaches) {
  // Everything is created before the library is loaded; a row without a spec makes a plain folder,
  // and MakeFolder takes the path without its leading slash.
  for (const Item& item : GetParam().items) {
    if (item.spec)
      Bundle(item.path, *item.spec);
    else
      MakeFolder(item.path.substr(1));
  }
  const Exports exports;
  ASSERT_NE(exports.Bundles(), nullptr);
  // A copy, because getBundles appends the display names of what it finds to this list.
  std::vector<std::string> names = GetParam().names;
  const std::vector<std::string> found = exports.Bundles()(GetParam().folder, names, GetParam().depth);
  EXPECT_EQ(found, GetParam().found);
  // The expected names come from the library's own getDisplayName, called once per found folder on
  // the growing list, so getBundles must number exactly as repeated calls would: {plain} plus two
  // finds gives (1) and then (2).
  std::vector<std::string> expectedNames = GetParam().names;
  for (size_t i = 0; i < found.size(); ++i)
    expectedNames.push_back(exports.DisplayName()(expectedNames));
  EXPECT_EQ(names, expectedNames) << "one display name for each installation found";
}

INSTANTIATE_TEST_SUITE_P(Folders, ScanRows, ::testing::ValuesIn(kScanRows), testsupport::RowName());

}  // namespace
