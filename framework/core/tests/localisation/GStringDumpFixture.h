// A test fixture for the string table dump: string tables, the platform and a fresh folder that holds the
// host application's bundle "Host.app".
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/GFileSystem.h"
#include "core/GPathName.h"
#include "core/GPlatform.h"
#include "core/GSpecialFolderID.h"
#include "localisation/GStringTablesFixture.h"

class GStringDumpFixture : public GStringFilesFixture {
protected:
  void SetUp() override {
    GStringFilesFixture::SetUp();
    if (HasFatalFailure())
      return;
    std::filesystem::create_directories(mFolder + "/Host.app/Contents/MacOS");
    GFileSystem::SetSpecialFolder(kApplicationFolder, GPathName((mFolder + "/Host.app").c_str()));
    GStringTables::SetDumpFilePrefix(GString("TVK"));
  }

  void TearDown() override {
    GStringTables::SetDumpFilePrefix(GString());
    GFileSystem::ClearSpecialFolders();
    GStringFilesFixture::TearDown();
  }

  static std::string ReadBytes(const std::string& inPath) {
    std::ifstream file(inPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  static void WriteBytes(const std::string& inPath, const std::string& inBytes) {
    std::ofstream(inPath, std::ios::binary) << inBytes;
  }

  // The names in a folder, sorted; empty when it does not exist.
  static std::vector<std::string> Names(const std::string& inFolder) {
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(inFolder, error), end; !error && it != end; it.increment(error))
      names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string ControlFile() const { return mFolder + "/VorlundStringFiles.prefs"; }
};
