// The whole export inside the stand-in host: the menu command with the dialog answered (OK, all three pages of the
// sample document), from the command to the job that the running stand-in Printer Processor received, and the
// three parts it is made of, measured alone in the same run: the host's save of the three pages (the PDF writer
// with the Sendricor's bleed and marks), the preset refresh (the preset table brought in line with the registry,
// which extracts the Sendricor's package again) and the submission (the job posted until the Printer Processor has
// logged it). The ratios at the end are the whole export's time to each part's.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "DialogAnswerer.h"
#include "StandinProcess.h"
#include "TestFiles.h"
#include "aihost/IllustratorHost.h"
#include "aihost/PdfWriter.h"
#include "core/GPathName.h"
#include "core/GString.h"
#include "plugin/GRVXPresetInstaller.h"
#include "plugin/GSendricorUtils.h"
#include "plugin/REREVUviruz.h"
#include "testing/BenchMain.h"
#include "testing/ScopedHome.h"
#include "testing/TemporaryFolder.h"

extern "C" ASErr PluginMain(const char* inCaller, const char* inSelector, void* inMessage);

namespace {

std::unique_ptr<testsupport::TemporaryFolder> sFolder;
std::unique_ptr<testsupport::ScopedHome> sHome;
std::unique_ptr<ppstandin_test::StandinProcess> sProcessor;
std::unique_ptr<aihost::IllustratorHost> sHost;
SPPluginRef sPlugin = nullptr;
std::string sLog;
size_t sJobs = 0;

// Waits until the Printer Processor has logged one more job than before.
bool WaitForNextJob() {
  ++sJobs;
  return ppstandin_test::WaitForRecords(sLog, sJobs, std::chrono::milliseconds(20000));
}

void WholeExport(benchmark::State& ioState) {
  for (auto _ : ioState) {
    std::ostringstream shown;
    {
      aihost::DialogAnswerer answerer(aihost::AnswerPlan::Answering(), shown);
      sHost->MenuGo(sPlugin, REREVUviruz::GetMenuItem());
    }
    if (!WaitForNextJob()) {
      ioState.SkipWithError(("no job arrived: " + shown.str()).c_str());
      break;
    }
  }
}

void HostSave(benchmark::State& ioState) {
  aihost::PdfExportOptions options;
  options.mPages = {1, 2, 3};
  options.mBleed = aihost::Bleed{9, 9, 9, 9};
  options.mMarks = aihost::PdfMarks{true, true, true, true};
  const std::string pdf = sFolder->File("save.pdf");
  for (auto _ : ioState)
    aihost::PdfWriter::Write(*sHost->Document(), options, pdf);
}

void PresetRefresh(benchmark::State& ioState) {
  GRVXPresetInstaller::Table table;
  for (auto _ : ioState) {
    // A table that holds the Sendricor already, as the save action's does at each save.
    GRVXPresetInstaller::UpdateTable(table);
  }
  for (i32 slot = 0; slot < table.mCapacity; ++slot) {
    if (table.IsUsed(slot))
      delete table.ValueAt(slot);
  }
}

void Submission(benchmark::State& ioState) {
  const GPathName pdf(sFolder->File("save.pdf").c_str());
  for (auto _ : ioState) {
    if (!GSendricorUtils::SubmitToPrinterProcessor(GString("Proof"), pdf) || !WaitForNextJob()) {
      ioState.SkipWithError("the submission failed");
      break;
    }
  }
}

bool SetUp() {
  sFolder = std::make_unique<testsupport::TemporaryFolder>("plugin-bench-export");
  sHome = std::make_unique<testsupport::ScopedHome>(sFolder->GetPath());
  setenv("TMPDIR", sFolder->GetPath().c_str(), 1);
  sLog = sFolder->File("jobs.log");
  sProcessor = std::make_unique<ppstandin_test::StandinProcess>(
      std::vector<std::string>{"--config", SENDRIC_DEMO_SENDRICORS, "--package-defaults", SENDRIC_PLUGIN_DEFAULTS,
                               "--log", sLog},
      sFolder->GetPath());
  if (!sProcessor->WaitReady())
    return false;
  sHost = std::make_unique<aihost::IllustratorHost>();
  sPlugin = sHost->AddPlugin("Sendric_RU2021", &PluginMain);
  if (sHost->Startup(sPlugin) != kNoErr)
    return false;
  sHost->OpenDocument(AIHOST_SAMPLE_DOCUMENT);
  benchmark::RegisterBenchmark("Export/MenuToJob", WholeExport)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Export/Save", HostSave)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Export/PresetRefresh", PresetRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("Export/Submission", Submission)->Unit(benchmark::kMillisecond)->UseRealTime();
  return true;
}

void TearDown() {
  if (sHost != nullptr && sPlugin != nullptr)
    sHost->Shutdown(sPlugin);
  sHost.reset();
  if (sProcessor != nullptr)
    sProcessor->Stop();
  sProcessor.reset();
  unsetenv("TMPDIR");
  sHome.reset();
  sFolder.reset();
}

}  // namespace

const BenchProgram kBenchProgram{"MenuToJob", &SetUp, &TearDown};
