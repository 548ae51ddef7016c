// The plug-in with many Sendricors inside the stand-in host: its start-up, the export dialog's opening (answered
// with Cancel) and one export (from the dialog's OK to the job that the running stand-in Printer Processor
// logged), each right after a fresh start-up, with 10, 100 and 1000 Sendricors of the plug-in, each with its own
// package. The Printer Processor writes the registry and the packages for each count; the registry file is
// touched before each start-up, as a new host process reads it afresh. The table at the end gives each step's
// growth from 100 to 1000 Sendricors (at most 12x) and the export's time with 1000 against 10 (at most 2x).
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "DialogAnswerer.h"
#include "StandinProcess.h"
#include "TestFiles.h"
#include "aihost/IllustratorHost.h"
#include "plugin/REREVUviruz.h"
#include "pplink/GPPRegistry.h"
#include "testing/BenchMain.h"
#include "testing/ScopedHome.h"
#include "testing/TemporaryFolder.h"

extern "C" ASErr PluginMain(const char* inCaller, const char* inSelector, void* inMessage);

namespace {

using Clock = std::chrono::steady_clock;

const int kCounts[] = {10, 100, 1000};

std::unique_ptr<testsupport::TemporaryFolder> sFolder;
std::unique_ptr<testsupport::ScopedHome> sHome;
std::unique_ptr<ppstandin_test::StandinProcess> sProcessor;
int sProcessorCount = 0;
std::string sLog;
size_t sJobs = 0;
// Mean seconds per step and count.
std::map<std::string, std::map<int, double>> sMeans;

// The stand-in's configuration of inCount plug-in Sendricors, each the demonstration Sendricor under its own name.
std::string Configuration(int inCount) {
  const std::string demo = ppstandin_test::ReadFile(SENDRIC_DEMO_SENDRICORS);
  const std::string preset = std::filesystem::path(SENDRIC_DEMO_SENDRICORS).parent_path() / "SendricorProof.joboptions";
  std::string entry = demo.substr(demo.find("[Proof]"));
  const auto replace = [](std::string& ioText, const std::string& inFrom, const std::string& inTo) {
    for (size_t at = 0; (at = ioText.find(inFrom, at)) != std::string::npos; at += inTo.size())
      ioText.replace(at, inFrom.size(), inTo);
  };
  replace(entry, "SendricorProof.joboptions", preset);
  std::string configuration;
  for (int index = 0; index < inCount; ++index) {
    char name[16];
    std::snprintf(name, sizeof(name), "Proof%04d", index);
    std::string one = entry;
    replace(one, "[Proof]", std::string("[") + name + "]");
    replace(one, "= Proof", std::string("= ") + name);
    replace(one, "= Sendricor Proof", std::string("= Sendricor ") + name);
    configuration += one + "\n";
  }
  return configuration;
}

// The Printer Processor with inCount Sendricors, started when another count runs.
bool UseCount(int inCount) {
  if (sProcessorCount == inCount)
    return true;
  if (sProcessor != nullptr)
    sProcessor->Stop();
  sProcessor.reset();
  const std::string config = sFolder->File("Sendricors" + std::to_string(inCount) + ".conf");
  std::ofstream(config, std::ios::binary) << Configuration(inCount);
  sLog = sFolder->File("jobs" + std::to_string(inCount) + ".log");
  sJobs = 0;
  sProcessor = std::make_unique<ppstandin_test::StandinProcess>(
      std::vector<std::string>{"--config", config, "--package-defaults", SENDRIC_PLUGIN_DEFAULTS, "--log", sLog},
      sFolder->GetPath());
  if (!sProcessor->WaitReady(std::chrono::milliseconds(600000)))
    return false;
  sProcessorCount = inCount;
  return true;
}

// Gives the registry file a new time, so that a start-up reads it as a new process does.
void TouchRegistry() {
  static std::string sRegistry;
  if (sRegistry.empty()) {
    std::error_code error;
    for (const auto& item : std::filesystem::recursive_directory_iterator(sFolder->GetPath(), error)) {
      if (item.path().filename() == GPPRegistry::kFileName)
        sRegistry = item.path().string();
    }
  }
  utimensat(AT_FDCWD, sRegistry.c_str(), nullptr, 0);
}

// A host with the plug-in and the sample document; started by Start, shut down when it goes.
class Host {
public:
  Host() : mPlugin(mHost.AddPlugin("Sendric_RU2021", &PluginMain)) { mHost.OpenDocument(AIHOST_SAMPLE_DOCUMENT); }
  ~Host() {
    if (mStarted)
      mHost.Shutdown(mPlugin);
  }
  bool Start() {
    TouchRegistry();
    mStarted = mHost.Startup(mPlugin) == kNoErr;
    return mStarted;
  }
  ASErr RunCommand() { return mHost.MenuGo(mPlugin, REREVUviruz::GetMenuItem()); }

private:
  aihost::IllustratorHost mHost;
  SPPluginRef mPlugin;
  bool mStarted = false;
};

// Notes the time when the played user's answer OK is written.
class OKClock : public std::stringbuf {
public:
  Clock::time_point mAnswered{};

protected:
  int sync() override {
    if (mAnswered == Clock::time_point() && str().find("\" with OK\n") != std::string::npos)
      mAnswered = Clock::now();
    return 0;
  }
  std::streamsize xsputn(const char* inText, std::streamsize inCount) override {
    const std::streamsize written = std::stringbuf::xsputn(inText, inCount);
    sync();
    return written;
  }
  int overflow(int inCharacter) override {
    const int written = std::stringbuf::overflow(inCharacter);
    sync();
    return written;
  }
};

// Runs inStep in each iteration with a new host, not yet started, and records the seconds it gives; a step that
// fails sets its reason and returns false.
void Measure(benchmark::State& ioState, int inCount, const std::string& inName,
             const std::function<bool(Host& ioHost, double& outSeconds, std::string& outFailure)>& inStep) {
  if (!UseCount(inCount)) {
    ioState.SkipWithError("the Printer Processor did not start");
    return;
  }
  int runs = 0;
  double total = 0;
  for (auto _ : ioState) {
    Host host;
    double seconds = 0;
    std::string failure;
    if (!inStep(host, seconds, failure)) {
      ioState.SkipWithError(failure.c_str());
      break;
    }
    ioState.SetIterationTime(seconds);
    total += seconds;
    sMeans[inName][inCount] = total / ++runs;
  }
}

double SecondsSince(Clock::time_point inStart) { return std::chrono::duration<double>(Clock::now() - inStart).count(); }

bool Started(Host& ioHost, std::string& outFailure) {
  if (ioHost.Start())
    return true;
  outFailure = "the start-up failed";
  return false;
}

void Startup(benchmark::State& ioState, int inCount) {
  Measure(ioState, inCount, "Startup", [](Host& ioHost, double& outSeconds, std::string& outFailure) {
    const Clock::time_point start = Clock::now();
    if (!Started(ioHost, outFailure))
      return false;
    outSeconds = SecondsSince(start);
    return true;
  });
}

void Dialog(benchmark::State& ioState, int inCount) {
  Measure(ioState, inCount, "Dialog", [](Host& ioHost, double& outSeconds, std::string& outFailure) {
    if (!Started(ioHost, outFailure))
      return false;
    aihost::AnswerPlan plan = aihost::AnswerPlan::Answering();
    plan.mCancel = true;
    std::ostringstream shown;
    const Clock::time_point start = Clock::now();
    {
      aihost::DialogAnswerer answerer(plan, shown);
      ioHost.RunCommand();
    }
    outSeconds = SecondsSince(start);
    return true;
  });
}

void Export(benchmark::State& ioState, int inCount) {
  Measure(ioState, inCount, "Export", [](Host& ioHost, double& outSeconds, std::string& outFailure) {
    if (!Started(ioHost, outFailure))
      return false;
    OKClock clock;
    std::ostream shown(&clock);
    {
      aihost::DialogAnswerer answerer(aihost::AnswerPlan::Answering(), shown);
      ioHost.RunCommand();
    }
    ++sJobs;
    if (!ppstandin_test::WaitForRecords(sLog, sJobs, std::chrono::milliseconds(60000)) ||
        clock.mAnswered == Clock::time_point()) {
      outFailure = "no job arrived: " + clock.str();
      return false;
    }
    outSeconds = SecondsSince(clock.mAnswered);
    return true;
  });
}

bool SetUp() {
  sFolder = std::make_unique<testsupport::TemporaryFolder>("plugin-bench-many");
  sHome = std::make_unique<testsupport::ScopedHome>(sFolder->GetPath());
  setenv("TMPDIR", sFolder->GetPath().c_str(), 1);
  for (const int count : kCounts) {
    const int iterations = count < 1000 ? 5 : 3;
    const std::string suffix = "/" + std::to_string(count);
    benchmark::RegisterBenchmark(("Startup" + suffix).c_str(), Startup, count)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations);
    benchmark::RegisterBenchmark(("Dialog" + suffix).c_str(), Dialog, count)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations);
    benchmark::RegisterBenchmark(("Export" + suffix).c_str(), Export, count)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(iterations);
  }
  return true;
}

void TearDown() {
  std::printf("\n%-8s %10s %10s %10s %12s %10s\n", "step", "10 (ms)", "100 (ms)", "1000 (ms)", "1000/100", "1000/10");
  bool within = true;
  for (const auto& [step, means] : sMeans) {
    const auto at = [&means](int inCount) {
      const auto found = means.find(inCount);
      return found == means.end() ? 0.0 : found->second;
    };
    const double growth = at(100) > 0 ? at(1000) / at(100) : 0;
    const double against10 = at(10) > 0 ? at(1000) / at(10) : 0;
    std::printf("%-8s %10.1f %10.1f %10.1f %11.1fx %9.1fx\n", step.c_str(), at(10) * 1000, at(100) * 1000,
                at(1000) * 1000, growth, against10);
    within = within && growth <= 12 && (step != "Export" || against10 <= 2);
  }
  std::printf("bounds (1000/100 at most 12x for each step, 1000/10 at most 2x for the export): %s\n",
              within ? "kept" : "EXCEEDED");
  if (sProcessor != nullptr)
    sProcessor->Stop();
  sProcessor.reset();
  unsetenv("TMPDIR");
  sHome.reset();
  sFolder.reset();
}

}  // namespace

const BenchProgram kBenchProgram{nullptr, &SetUp, &TearDown};
