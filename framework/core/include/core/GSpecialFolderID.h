// Special folders: the folders the system knows by a small number.
#pragma once

#include "core/GTypes.h"

// Look them up with GFileSystem::GetSpecialFolder; ids without a built-in value (kPlugInPrefsFolder among them)
// resolve to the empty path until GFileSystem::SetSpecialFolder places one.
using GSpecialFolderID = i32;

constexpr GSpecialFolderID kUserAppSupportFolder = -8;         // the user's Application Support (made when missing)
constexpr GSpecialFolderID kOSFolder = -7;                     // /System
constexpr GSpecialFolderID kModuleBundleFolder = -6;           // GFileSystem::GetModuleBundlePath
constexpr GSpecialFolderID kApplicationFolder = -5;            // PMacFileSystem::GetApplicationPath
constexpr GSpecialFolderID kUserPreferencesFolder = -4;        // the user's Library/Preferences (made when missing)
constexpr GSpecialFolderID kLocalPreferencesFolder = -3;       // the machine's Library/Preferences (made when missing)
constexpr GSpecialFolderID kTemporaryFolder = -2;              // /tmp
constexpr GSpecialFolderID kSystemFolder = -1;                 // /System
constexpr GSpecialFolderID kCMapFolder = 7;                    // resources + "CMap"
constexpr GSpecialFolderID kResourcesFolder = 11;              // PMacFileSystem::GetResourcesFolder
constexpr GSpecialFolderID kFontMetricsFolder = 21;            // resources + "FontMetrics"
constexpr GSpecialFolderID kLanguageFolder = 22;               // resources + "Lng"
constexpr GSpecialFolderID kICCFolder = 23;                    // resources + "ICC"
constexpr GSpecialFolderID kLocalVorlundPrefsFolder = 33;      // local preferences + "Vorlund Prefs Folder"
constexpr GSpecialFolderID kUserVorlundPrefsFolder = 35;       // user preferences + "Vorlund Prefs Folder"
constexpr GSpecialFolderID kPlugInPrefsFolder = 36;            // set by the plug-in at start
constexpr GSpecialFolderID kXMLFolder = 52;                    // resources + "xml"
constexpr GSpecialFolderID kUserVorlundAppSupportFolder = 53;  // user Application Support + "Vorlund"
constexpr GSpecialFolderID kArtworkFolder = 54;                // resources + "Artwork"
