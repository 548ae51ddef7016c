// How the stand-in Printer Processor writes the Sendricor registry into its preferences file.
#pragma once

#include <vector>

#include "StandinOptions.h"

namespace ppstandin {

// The registry file is the Printer Processor's preferences file (GPPRegistry::GetPrefsFilePath), in the
// preferences text format, shared with the plug-in through the lock file beside it. Its section
// "PrinterProcessorRegistry" holds one key per Sendricor, its identifier, whose value is the entry's
// dictionary text.
class RegistryWriter {
public:
  // Sets the entry text of every given entry (replacing an entry of the same identifier) and keeps every
  // other entry and section: the file is re-read, changed and rewritten in the Unicode encoding under one
  // exclusive lock; the folders and the file are made owner-only when missing, and an item of another user in
  // their place is refused (GPPRegistry::PrepareFolder). A file that cannot be read whole is left as it is
  // (GSimpleException 40056); a failing write throws the file layer's exception.
  static void Write(const std::vector<RegistryEntry>& inEntries);
};

}  // namespace ppstandin
