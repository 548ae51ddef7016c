// The part of the framework that the stand-in Printer Processor runs on, started for the process's life.
#include "FrameworkStart.h"

#include "core/GASCIIEncoding.h"
#include "core/GException.h"
#include "core/GMacRomanEncoding.h"
#include "core/GPlatform.h"
#include "core/GStringTables.h"
#include "core/GUTF8Encoding.h"
#include "core/GUnicodeEncoding.h"
#include "core/GWinAnsiEncoding.h"
#include "pplink/GIPCModule.h"

namespace ppstandin {

FrameworkStart::FrameworkStart()
{
  GPlatform::Init();
  GUnicodeEncoding::InitGlyphTables();
  GASCIIEncoding::SetInstance(new GASCIIEncoding);
  GMacRomanEncoding::SetInstance(new GMacRomanEncoding);
  GUnicodeEncoding::SetInstance(new GUnicodeEncoding);
  GUTF8Encoding::SetInstance(new GUTF8Encoding);
  GWinAnsiEncoding::SetInstance(new GWinAnsiEncoding);
  GStringTables::Initialize();
  GException::RegisterErrorStrings();
  GIPCModule::Init();
}

FrameworkStart::~FrameworkStart()
{
  GIPCModule::Terminate();
  GStringTables::Terminate();
  GWinAnsiEncoding::SetInstance(nullptr);
  GUTF8Encoding::SetInstance(nullptr);
  GUnicodeEncoding::SetInstance(nullptr);
  GMacRomanEncoding::SetInstance(nullptr);
  GASCIIEncoding::SetInstance(nullptr);
  GUnicodeEncoding::FreeGlyphTables();
  GPlatform::Terminate();
}

}  // namespace ppstandin
