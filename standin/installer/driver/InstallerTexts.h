// The Installer's own texts (its buttons), in the user's language.
#pragma once

#include <string>

namespace installer {

// The Installer's text of inKey ("Go Back", "Continue") from the localisation of the program's own bundle
// (Installer.app/Contents/Resources/<language>.lproj/Localizable.strings) that the user's languages ask for;
// inKey itself when the program lies in no such bundle or the table has no such text.
std::string InstallerText(const std::string& inKey);

}  // namespace installer
