// One job's submission to a receiving process that reads at once, against a round trip of the same bytes over a
// POSIX message queue and over a pipe; all times in microseconds. The submission's wall time is bound to the
// manager's first 300 ms step; what it costs the sender is its own CPU time (the counter `sender_cpu_us`, per
// job), printed per job at the end for the whole submission and for the post to a known pid alone.
//
// Growth: the whole submission with the process table filled with sleeping children up to 150 and 1,000
// processes (or left as it is when the machine runs more already; the counter `processes` says how many),
// hot (the same processes for every job) and cold (children made anew before each job, so that the scan meets
// each process's files for the first time).
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <fcntl.h>
#include <mqueue.h>
#include <sys/mman.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include "core/GPlatform.h"
#include "core/GSessionInfo.h"
#include "core/GUTF8Text.h"
#include "pplink/GIPCDirectory.h"
#include "pplink/GIPCMessageQueue.h"
#include "pplink/GIPCModule.h"
#include "pplink/GPPIPCManager.h"
#include "pplink/GPPJob.h"
#include "pplink/GPPJobSender.h"
#include "pplink/testing/ReceiverSide.h"
#include "pplink/testing/SharedObjects.h"
#include "testing/BenchMain.h"
#include "testing/ChildProcess.h"
#include "testing/ProcessTableFill.h"

namespace {

const GPPJob& Job() {
  static const GPPJob kJob(GString("designer"), GPathName("/tmp/Doc.pdf"), GString("Proof"), GString("10987"), 1,
                           GString(""));
  return kJob;
}

std::string JobBytes() {
  GString text;
  Job().ToText(text);
  return GUTF8Text::ToUtf8(text);
}

double ThreadCPUSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A forked "PrinterProcessor" with a listed mailbox that it empties every millisecond until told to stop.
class Receiver {
public:
  Receiver() {
    mStop = static_cast<std::atomic<u32>*>(
        mmap(nullptr, sizeof(std::atomic<u32>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    new (mStop) std::atomic<u32>(0);
    int ready[2];
    if (pipe(ready) != 0)
      return;
    mChild = std::make_unique<testsupport::ChildProcess>([&] {
      close(ready[0]);
      return Run(ready[1]);
    });
    mPid = mChild->GetPid();
    close(ready[1]);
    char byte = 0;
    mListed = read(ready[0], &byte, 1) == 1;
    close(ready[0]);
  }
  ~Receiver() {
    *mStop = 1;
    if (mChild != nullptr)
      mChild->Wait();
    ipctest::RemoveMailboxObjects(mPid, 0);
    munmap(mStop, sizeof(std::atomic<u32>));
  }
  bool IsListed() const { return mListed; }
  pid_t GetPid() const { return mPid; }

private:
  int Run(int inReady) {
    try {
      const i32 pid = static_cast<i32>(getpid());
      if (!ipctest::TakeCommandName("PrinterProcessor"))
        return 3;
      GIPCDirectory directory(false, 0);
      bool created = false;
      GIPCMessageQueue queue(GSessionInfo::GetInstance()->GetSessionID(), pid, 0, created);
      ipctest::ListMailbox(pid, 0);
      const char byte = 1;
      if (write(inReady, &byte, 1) != 1)
        return 4;
      GIPCMessageArray messages;
      while (*mStop == 0) {
        queue.ReadAll(messages);
        GPlatform::Sleep(1);
      }
      directory.RemoveProcess(pid);
      return 0;
    } catch (...) {
      return 5;
    }
  }

  std::atomic<u32>* mStop = nullptr;
  std::unique_ptr<testsupport::ChildProcess> mChild;
  pid_t mPid = -1;
  bool mListed = false;
};

// The sender's own CPU and wall time over the jobs of one kind of submission.
struct SenderTimes {
  double mCPUSeconds = 0;
  double mWallSeconds = 0;
  i64 mJobs = 0;

  void Print(const std::string& inWhat) const {
    if (mJobs == 0)
      return;
    std::printf("%s per job: sender CPU %.3f ms (target <= 1 ms), wall %.1f ms (about one 300 ms check)\n",
                inWhat.c_str(), 1e3 * mCPUSeconds / static_cast<double>(mJobs),
                1e3 * mWallSeconds / static_cast<double>(mJobs));
  }
};

// By kind of submission, in the order of the summary at the end.
std::map<std::string, SenderTimes> sTimes;

using Children = std::vector<std::unique_ptr<testsupport::ChildProcess>>;

// Runs inSend once per iteration against a reading receiver, adding the sender's times to those of inWhat.
// inFill(true) gives the children that stay for the whole run, inFill(false) those made anew before each job.
template <class Send, class Fill>
void TimeJobs(benchmark::State& state, const std::string& inWhat, Send inSend, Fill inFill) {
  SenderTimes& times = sTimes[inWhat];
  const i64 jobsBefore = times.mJobs;
  const double cpuBefore = times.mCPUSeconds;
  GPPIPCManager::CreateInstance();
  {
    Receiver receiver;
    if (!receiver.IsListed())
      state.SkipWithError("the receiver could not list its mailbox");
    const Children staying = inFill(true);
    int processes = testsupport::CountProcesses();
    // The receiver's fork left every page of this process to be copied at its next write: one job untimed
    // pays for that, which no sender pays that does not fork.
    if (!inSend(receiver.GetPid()))
      state.SkipWithError("the job was not sent");
    for (auto _ : state) {
      state.PauseTiming();
      Children fresh = inFill(false);
      if (!fresh.empty())
        processes = testsupport::CountProcesses();
      state.ResumeTiming();
      const double cpu = ThreadCPUSeconds();
      const auto start = std::chrono::steady_clock::now();
      if (!inSend(receiver.GetPid()))
        state.SkipWithError("the job was not sent");
      times.mWallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      times.mCPUSeconds += ThreadCPUSeconds() - cpu;
      ++times.mJobs;
      state.PauseTiming();
      fresh.clear();
      state.ResumeTiming();
    }
    state.counters["processes"] = processes;
  }
  GPPIPCManager::ReleaseInstance();
  const i64 jobs = times.mJobs - jobsBefore;
  if (jobs > 0)
    state.counters["sender_cpu_us"] = 1e6 * (times.mCPUSeconds - cpuBefore) / static_cast<double>(jobs);
}

Children NoChildren(bool) { return Children(); }

// The whole submission: the process table, the probe and the post with its wait.
void SubmitJob(benchmark::State& state) {
  GPPJobSender sender(&Job());
  TimeJobs(
      state, "GPPJobSender::Send (process table, probe, post and wait)", [&](pid_t) { return sender.Send(); },
      &NoChildren);
}

// The whole submission among state.range(0) processes, hot or cold.
void SubmitJobAmong(benchmark::State& state, bool inCold) {
  GPPJobSender sender(&Job());
  const int total = static_cast<int>(state.range(0));
  TimeJobs(
      state, "GPPJobSender::Send among " + std::to_string(total) + " processes, " + (inCold ? "cold" : "hot"),
      [&](pid_t) { return sender.Send(); },
      [&](bool inStaying) { return inStaying == inCold ? Children() : testsupport::FillProcessTable(total); });
}

// The post with its wait alone, to the receiver's pid.
void PostJob(benchmark::State& state) {
  TimeJobs(
      state, "GPPIPCManager::SendJob (post and wait)",
      [](pid_t inPid) {
        return GPPIPCManager::GetInstance()->SendJob(static_cast<i32>(inPid), GPPJob::kMessageKind, Job());
      },
      &NoChildren);
}

// A child that echoes what it reads until it reads nothing; inCloseInChild is a descriptor the child does not use.
template <class Read, class Write>
std::unique_ptr<testsupport::ChildProcess> StartEcho(Read inRead, Write inWrite, int inCloseInChild = -1) {
  return std::make_unique<testsupport::ChildProcess>([&] {
    if (inCloseInChild >= 0)
      close(inCloseInChild);
    char buffer[8192];
    for (;;) {
      const ssize_t length = inRead(buffer, sizeof buffer);
      if (length <= 0 || inWrite(buffer, static_cast<size_t>(length)) != length)
        return 0;
    }
  });
}

void MessageQueueRoundTrip(benchmark::State& state) {
  const std::string bytes = JobBytes();
  const std::string name = "/sendric_bench_" + std::to_string(getpid());
  mq_attr attributes{};
  attributes.mq_maxmsg = 1;
  attributes.mq_msgsize = 8192;
  const std::string there = name + "_there";
  const std::string back = name + "_back";
  const mqd_t out = mq_open(there.c_str(), O_CREAT | O_RDWR, 0600, &attributes);
  const mqd_t in = mq_open(back.c_str(), O_CREAT | O_RDWR, 0600, &attributes);
  if (out == static_cast<mqd_t>(-1) || in == static_cast<mqd_t>(-1)) {
    state.SkipWithError("mq_open");
    return;
  }
  const auto echo = StartEcho([&](char* ioData, size_t inSize) { return mq_receive(out, ioData, inSize, nullptr); },
                              [&](const char* inData, size_t inSize) {
                                return mq_send(in, inData, inSize, 0) == 0 ? static_cast<ssize_t>(inSize) : -1;
                              });
  char buffer[8192];
  for (auto _ : state) {
    mq_send(out, bytes.data(), bytes.size(), 0);
    benchmark::DoNotOptimize(mq_receive(in, buffer, sizeof buffer, nullptr));
  }
  mq_send(out, "", 0, 0);
  echo->Wait();
  mq_close(out);
  mq_close(in);
  mq_unlink(there.c_str());
  mq_unlink(back.c_str());
}

void PipeRoundTrip(benchmark::State& state) {
  const std::string bytes = JobBytes();
  int there[2];
  int back[2];
  if (pipe(there) != 0 || pipe(back) != 0) {
    state.SkipWithError("pipe");
    return;
  }
  const auto echo =
      StartEcho([&](char* ioData, size_t inSize) { return read(there[0], ioData, inSize); },
                [&](const char* inData, size_t inSize) { return write(back[1], inData, inSize); }, there[1]);
  close(there[0]);
  close(back[1]);
  char buffer[8192];
  for (auto _ : state) {
    if (write(there[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      state.SkipWithError("write");
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t length = read(back[0], buffer, sizeof buffer);
      if (length <= 0)
        break;
      got += static_cast<size_t>(length);
    }
  }
  close(there[1]);
  echo->Wait();
  close(back[0]);
}

}  // namespace

namespace {

bool SetUp() {
  benchmark::RegisterBenchmark("OneJob/GPPJobSender", SubmitJob)
      ->Iterations(5)
      ->Repetitions(3)
      ->Unit(benchmark::kMicrosecond);
  for (const bool cold : {false, true}) {
    benchmark::RegisterBenchmark(cold ? "OneJobCold/GPPJobSender" : "OneJobHot/GPPJobSender", SubmitJobAmong, cold)
        ->Arg(150)
        ->Arg(1000)
        ->Iterations(5)
        ->Repetitions(3)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("OneJobToAKnownPid/GPPIPCManager", PostJob)
      ->Iterations(5)
      ->Repetitions(3)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("OneJob/mq_round_trip", MessageQueueRoundTrip)
      ->Repetitions(3)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("OneJob/pipe_round_trip", PipeRoundTrip)->Repetitions(3)->Unit(benchmark::kMicrosecond);
  GIPCModule::Init();
  return true;
}

void TearDown() {
  std::printf("\n");
  for (const auto& [what, times] : sTimes)
    times.Print(what);
  GIPCModule::Terminate();
}

}  // namespace

const BenchProgram kBenchProgram{"GPPJobSender", &SetUp, &TearDown};
