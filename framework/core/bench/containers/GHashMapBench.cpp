// GHashMap against std::unordered_map: insert, find hit, find miss and erase with integer and text keys.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/GBuffer.h"
#include "core/GHashMap.h"
#include "testing/BenchMain.h"

namespace {

// Each key list holds this many keys, and every benchmark performs this many operations per
// iteration.
constexpr int kEntries = 1000;

// Keys present in the maps and keys absent from them.
template <class K>
struct Keys {
  std::vector<K> mPresent;
  std::vector<K> mAbsent;
};

std::vector<u32> RandomIntegers(u32 inSeed, int inCount) {
  // A fixed seed makes each key list identical in every run and for both maps.
  std::mt19937 random(inSeed);
  std::vector<u32> values;
  for (int i = 0; i < inCount; ++i)
    values.push_back(static_cast<u32>(random()));
  return values;
}

const Keys<u32>& IntegerKeys() {
  // The static local is built once, on the first call; callers evaluate it before entering the
  // timed loop, so key generation is never timed.
  static const Keys<u32> sKeys = [] {
    Keys<u32> keys;
    keys.mPresent = RandomIntegers(1, kEntries);
    for (u32 value : RandomIntegers(2, kEntries))
      keys.mAbsent.push_back(value | 1u);  // present keys made even below, so absent ones never match
    for (u32& value : keys.mPresent)
      value &= ~1u;
    return keys;
  }();
  return sKeys;
}

std::string TextKey(const char* inPrefix, u32 inValue) { return std::string(inPrefix) + std::to_string(inValue); }

const Keys<std::string>& StringKeys() {
  static const Keys<std::string> sKeys = [] {
    Keys<std::string> keys;
    for (u32 value : RandomIntegers(3, kEntries))
      keys.mPresent.push_back(TextKey("pref.key.", value));
    // The prefixes differ at the sixth character, so no absent key can equal a present key,
    // whatever numbers follow.
    for (u32 value : RandomIntegers(4, kEntries))
      keys.mAbsent.push_back(TextKey("pref.nokey.", value));
    return keys;
  }();
  return sKeys;
}

const Keys<GBuffer>& BufferKeys() {
  static const Keys<GBuffer> sKeys = [] {
    Keys<GBuffer> keys;
    // Built from the same strings as StringKeys, so both maps see identical text keys, hits and
    // misses.
    for (const std::string& key : StringKeys().mPresent)
      keys.mPresent.push_back(GBuffer(key.c_str()));
    for (const std::string& key : StringKeys().mAbsent)
      keys.mAbsent.push_back(GBuffer(key.c_str()));
    return keys;
  }();
  return sKeys;
}

// The two maps behind one interface.
template <class K>
struct OurMap {
  GHashMap<K, i32> mMap;
  void Insert(const K& inKey, i32 inValue) { mMap.Insert(inKey, inValue); }
  bool Has(const K& inKey) const {
    i32 slot;
    // Find gives a non-negative result for a present key; the value it writes into slot is not
    // used.
    return mMap.Find(inKey, slot) >= 0;
  }
  void Erase(const K& inKey) { mMap.Remove(inKey); }
};

template <class K>
struct StdMap {
  std::unordered_map<K, i32> mMap;
  // operator[] inserts or overwrites, so a repeated key keeps the value from its last insert.
  void Insert(const K& inKey, i32 inValue) { mMap[inKey] = inValue; }
  bool Has(const K& inKey) const { return mMap.find(inKey) != mMap.end(); }
  void Erase(const K& inKey) { mMap.erase(inKey); }
};

template <class Map, class K>
void Fill(Map& ioMap, const Keys<K>& inKeys) {
  for (size_t i = 0; i < inKeys.mPresent.size(); ++i)
    ioMap.Insert(inKeys.mPresent[i], static_cast<i32>(i));
}

template <class Map, class K>
void Insert(benchmark::State& ioState, const Keys<K>& inKeys) {
  for (auto _ : ioState) {
    // A new map each iteration times its construction, every insert with the growth it causes, and
    // its destruction.
    Map map;
    Fill(map, inKeys);
    benchmark::DoNotOptimize(map);
  }
  ioState.SetItemsProcessed(ioState.iterations() * kEntries);
}

template <class Map, class K>
void Find(benchmark::State& ioState, const Keys<K>& inKeys, bool inHits) {
  // The map is filled once before timing; each iteration then probes all 1000 keys of one list.
  Map map;
  Fill(map, inKeys);
  const std::vector<K>& probes = inHits ? inKeys.mPresent : inKeys.mAbsent;
  for (auto _ : ioState) {
    int found = 0;
    for (const K& key : probes)
      found += map.Has(key) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  ioState.SetItemsProcessed(ioState.iterations() * kEntries);
}

template <class Map, class K>
void Erase(benchmark::State& ioState, const Keys<K>& inKeys) {
  for (auto _ : ioState) {
    // Building the map is paused out of the timing, but the emptied map is destroyed at the end of
    // the body after ResumeTiming, so its destruction is timed.
    ioState.PauseTiming();
    Map map;
    Fill(map, inKeys);
    ioState.ResumeTiming();
    for (const K& key : inKeys.mPresent)
      map.Erase(key);
    benchmark::DoNotOptimize(map);
  }
  ioState.SetItemsProcessed(ioState.iterations() * kEntries);
}

void RegisterAll() {
  using benchmark::RegisterBenchmark;
  // Names pair up as workload/implementation; the text workloads below key GHashMap by GBuffer and
  // std by std::string over the same text.
  RegisterBenchmark("InsertInt/GHashMap", [](benchmark::State& s) { Insert<OurMap<u32>>(s, IntegerKeys()); });
  RegisterBenchmark("InsertInt/std", [](benchmark::State& s) { Insert<StdMap<u32>>(s, IntegerKeys()); });
  RegisterBenchmark("FindHitInt/GHashMap", [](benchmark::State& s) { Find<OurMap<u32>>(s, IntegerKeys(), true); });
  RegisterBenchmark("FindHitInt/std", [](benchmark::State& s) { Find<StdMap<u32>>(s, IntegerKeys(), true); });
  RegisterBenchmark("FindMissInt/GHashMap", [](benchmark::State& s) { Find<OurMap<u32>>(s, IntegerKeys(), false); });
  RegisterBenchmark("FindMissInt/std", [](benchmark::State& s) { Find<StdMap<u32>>(s, IntegerKeys(), false); });
  RegisterBenchmark("EraseInt/GHashMap", [](benchmark::State& s) { Erase<OurMap<u32>>(s, IntegerKeys()); });
  RegisterBenchmark("EraseInt/std", [](benchmark::State& s) { Erase<StdMap<u32>>(s, IntegerKeys()); });

  RegisterBenchmark("InsertText/GHashMap", [](benchmark::State& s) { Insert<OurMap<GBuffer>>(s, BufferKeys()); });
  RegisterBenchmark("InsertText/std", [](benchmark::State& s) { Insert<StdMap<std::string>>(s, StringKeys()); });
  RegisterBenchmark("FindHitText/GHashMap", [](benchmark::State& s) { Find<OurMap<GBuffer>>(s, BufferKeys(), true); });
  RegisterBenchmark("FindHitText/std", [](benchmark::State& s) { Find<StdMap<std::string>>(s, StringKeys(), true); });
  RegisterBenchmark("FindMissText/GHashMap",
                    [](benchmark::State& s) { Find<OurMap<GBuffer>>(s, BufferKeys(), false); });
  RegisterBenchmark("FindMissText/std", [](benchmark::State& s) { Find<StdMap<std::string>>(s, StringKeys(), false); });
  RegisterBenchmark("EraseText/GHashMap", [](benchmark::State& s) { Erase<OurMap<GBuffer>>(s, BufferKeys()); });
  RegisterBenchmark("EraseText/std", [](benchmark::State& s) { Erase<StdMap<std::string>>(s, StringKeys()); });
}

}  // namespace

// The setup lambda registers all sixteen benchmarks and reports success; there is no teardown.
const BenchProgram kBenchProgram{"GHashMap",
                                 [] {
                                   RegisterAll();
                                   return true;
                                 },
                                 nullptr};
