// The function tables of the suites the host offers.
#pragma once

#include "illustrator/AIActionManagerSuite.h"
#include "illustrator/AIArtboardSuite.h"
#include "illustrator/AIContextSuite.h"
#include "illustrator/AIDocumentSuite.h"
#include "illustrator/AIFilePathSuite.h"
#include "illustrator/AIFoldersSuite.h"
#include "illustrator/AIMenuSuite.h"
#include "illustrator/AIUnicodeStringSuite.h"
#include "illustrator/SPAccessSuite.h"
#include "illustrator/SPBasicSuite.h"
#include "illustrator/SPBlocksSuite.h"

namespace aihost {

// Each function returns a table that is built once, on the first call, and is then shared by every
// caller.
const SPBasicSuite& BasicSuiteTable();
const SPAccessSuite& AccessSuiteTable();
const SPBlocksSuite& BlocksSuiteTable();
// Its operations make and read the strings that the menu, file path and action manager operations
// require as live.
const AIUnicodeStringSuite& UnicodeStringSuiteTable();
const AIMenuSuite& MenuSuiteTable();
const AIContextSuite& ContextSuiteTable();
const AIDocumentSuite& DocumentSuiteTable();
// Play and the parameter setters all go through the same store of live parameter blocks.
const AIActionManagerSuite& ActionManagerSuiteTable();
const AIFoldersSuite& FoldersSuiteTable();
const AIFilePathSuite& FilePathSuiteTable();
// Its one operation needs an open document.
const AIArtboardSuite& ArtboardSuiteTable();

}  // namespace aihost
