// Tests of the naming layer: the use-counted name table, the object-name prefixes and the block names.
#include "pplink/GIPCModule.h"

#include <gtest/gtest.h>

#include "core/GException.h"
#include "core/GFramework.h"
#include "core/GString.h"
#include "core/GStringTables.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCIdentifier.h"
#include "pplink/GIPCMessageQueue.h"
#include "testing/ThrowsCode.h"

namespace {

// Maps a name id to the text GetName must return once the table exists; ids 4 and 0 expect an
// empty name.
struct NameRow {
  i32 id;
  const char* identifier;
};

const NameRow kNameRows[] = {
    {1, "P"}, {2, "G"}, {3, "M"}, {101, "MQ"}, {102, "PS"}, {201, "GIPC"}, {202, "GIPCTest"}, {4, ""}, {0, ""},
};

// Init and Terminate keep a use count and the table exists only while it is above zero: two Inits
// need two Terminates before GetName(201) turns empty.
TEST(GIPCModule, NameTableLivesFromTheFirstInitToTheLastTerminate) {
  EXPECT_TRUE(GIPCModule::GetName(1).IsEmpty()) << "before Init";
  EXPECT_TRUE(GIPCModule::Init());
  EXPECT_TRUE(GIPCModule::Init());
  for (const NameRow& row : kNameRows)
    EXPECT_EQ(GIPCModule::GetName(row.id).GetBuffer(), GBuffer(row.identifier)) << "id " << row.id;
  GIPCModule::Terminate();
  EXPECT_EQ(GIPCModule::GetName(201).GetBuffer(), GBuffer("GIPC")) << "one start is still counted";
  GIPCModule::Terminate();
  EXPECT_TRUE(GIPCModule::GetName(201).IsEmpty());
  // A third Terminate at count 0 must leave it at 0: had it gone to -1, the next Init would only
  // bring it back to 0 and GetName(101) would stay empty.
  GIPCModule::Terminate();
  EXPECT_TRUE(GIPCModule::Init()) << "the count did not go below 0";
  EXPECT_EQ(GIPCModule::GetName(101).GetBuffer(), GBuffer("MQ"));
  GIPCModule::Terminate();
  EXPECT_TRUE(GIPCModule::GetName(101).IsEmpty());
}

// Nested Inits share a single framework start, released only by the Terminate that brings the
// module's count to zero.
TEST(GIPCModule, HoldsOneFrameworkStartFromTheFirstInitToTheLastTerminate) {
  const i32 before = GFramework::GetUseCountForTesting();
  GIPCModule::Init();
  GIPCModule::Init();
  EXPECT_EQ(GFramework::GetUseCountForTesting(), before + 1);
  GIPCModule::Terminate();
  EXPECT_EQ(GFramework::GetUseCountForTesting(), before + 1);
  GIPCModule::Terminate();
  EXPECT_EQ(GFramework::GetUseCountForTesting(), before);
}

TEST(GIPCModule, InitRegistersTheModuleTexts) {
  GIPCModule::Init();
  const char* const texts[] = {
      "Could not create the semaphore (common resources lock)",
      "Could not lock the semaphore",
      "Could not unlock the semaphore",
      "Named semaphore already exist but could not unlink",
  };
  // The four texts sit under ids 30050000 to 30050003 in the enUS table, in the order of the
  // array.
  for (u32 i = 0; i < 4; ++i) {
    GString text;
    EXPECT_TRUE(GStringTables::LookupStringForLanguage(GString("enUS"), 30050000 + i, text)) << i;
    EXPECT_EQ(text, GString(texts[i])) << i;
  }
  GIPCModule::Terminate();
}

TEST(GIPCModule, ObjectPrefixes) {
  EXPECT_STREQ(GIPCModule::GetObjectPrefix(0), "VorDef");
  EXPECT_STREQ(GIPCModule::GetObjectPrefix(1), "VorMtx");
  EXPECT_STREQ(GIPCModule::GetObjectPrefix(2), "VorShD");
  EXPECT_STREQ(GIPCModule::GetObjectPrefix(3), "VorShL");
  // Only indexes 0 to 3 have a prefix; index 4 gives nullptr.
  EXPECT_EQ(GIPCModule::GetObjectPrefix(4), nullptr);
}

TEST(GIPCMessageQueue, MakeNameFormsTheMailboxName) {
  GIPCModule::Init();
  // The name is the text of id 1, the pid, the text of id 101 and the queue number: 4242 and 0
  // give "P4242MQ0".
  EXPECT_EQ(GIPCMessageQueue::MakeName(4242, 0).GetBuffer(), GBuffer("P4242MQ0"));
  EXPECT_EQ(GIPCMessageQueue::MakeName(7, 12).GetBuffer(), GBuffer("P7MQ12"));
  // Pid -1 gives "P-1MQ0", and the identifier refuses the hyphen.
  EXPECT_THROWS_CODE(GIPCMessageQueue::MakeName(-1, 0), 40162u) << "a negative pid gives a '-'";
  GIPCModule::Terminate();
  // With the table gone both name texts are empty, so 42 and 3 join to "423".
  EXPECT_EQ(GIPCMessageQueue::MakeName(42, 3).GetBuffer(), GBuffer("423")) << "without the table only numbers";
}

TEST(GIPCDirectory, MakeNameFormsTheDirectoryName) {
  GIPCModule::Init();
  // Index 0 takes the name of id 201 and index 7 that of id 202, each followed by "_PP".
  EXPECT_EQ(GIPCDirectory::MakeName(0), GBuffer("GIPC_PP"));
  EXPECT_EQ(GIPCDirectory::MakeName(7), GBuffer("GIPCTest_PP"));
  // Prefix 2 joined with the directory name gives "VorShDGIPC_PP".
  EXPECT_EQ((GIPCIdentifier(GIPCModule::GetObjectPrefix(2)) + GIPCIdentifier(GIPCDirectory::MakeName(0))).GetBuffer(),
            GBuffer("VorShDGIPC_PP"));
  GIPCModule::Terminate();
}

}  // namespace
