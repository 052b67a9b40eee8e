// Reading a large SD file (records per second): reading alone, and reading followed by the
// molecular formula and the ring set of every record; then the shared real-world SD files
// repeated into one large file. The floor any reader of a file stands on, a plain pass that
// reads it and finds each line, is measured on both large files, and the reader against it. The
// generated file is made once into QEL_BENCH_DATA_DIR: drug-sized random structures (18 to 45 heavy
// atoms, fused and pendant rings, chains, heteroatoms, charges, aromatic and double bonds), 2D
// coordinates and two data items, in the layout other toolkits write. The "allocs/record" counter
// shows that reading allocates nothing per atom or bond.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "chem/cform.h"
#include "chem/crecords.h"
#include "chem/crecords_reader.h"
#include "chem/cstruct.h"
#include "platform/core/textfile.h"

namespace {
std::atomic<int64_t> gAllocations{0};
}

// Counting replacements of the global allocation functions; GCC cannot see that they pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using qel::Cstruct::NumPropRecs;
using qel::Cstruct::RingListType;
using qel::Cstruct::TCTab;
using qel::Cstruct::TPropRec;

constexpr int kRecords = 20000;

struct Molecule {
    struct Atom {
        const char* symbol;
        int charge;
        int maxBonds;
    };
    struct Bond {
        int a, b, type;
    };
    std::vector<Atom> atoms;
    std::vector<Bond> bonds;
    std::vector<int> degree;

    int add(const char* symbol, int maxBonds, int charge = 0) {
        atoms.push_back({symbol, charge, maxBonds});
        degree.push_back(0);
        return static_cast<int>(atoms.size());
    }
    void bond(int a, int b, int type) {
        bonds.push_back({a, b, type});
        ++degree[a - 1];
        ++degree[b - 1];
    }
    bool free(int a, int need = 1) const { return degree[a - 1] + need <= atoms[a - 1].maxBonds; }
};

class Generator {
  public:
    explicit Generator(uint32_t seed) : rng_(seed) {}

    Molecule Make() {
        Molecule m;
        const int target = 18 + pick(28);
        ring(m, 0);
        while (static_cast<int>(m.atoms.size()) < target) {
            const int action = pick(100);
            if (action < 22)
                ring(m, attachPoint(m));
            else if (action < 30)
                fusedRing(m);
            else
                chainAtom(m);
        }
        return m;
    }

  private:
    int pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    int attachPoint(const Molecule& m) {
        for (int tries = 0; tries < 20; ++tries) {
            const int a = 1 + pick(static_cast<int>(m.atoms.size()));
            if (m.free(a) && m.atoms[a - 1].maxBonds >= 3) return a;
        }
        return 0;
    }

    // A five- or six-membered ring, bonded to atom `at` (0: none).
    void ring(Molecule& m, int at) {
        const int size = pick(4) == 0 ? 5 : 6;
        const bool aromatic = size == 6 && pick(3) != 0;
        const int first = static_cast<int>(m.atoms.size()) + 1;
        for (int i = 0; i < size; ++i) {
            const int r = pick(20);
            const char* el = r < 15 ? "C" : r < 18 ? "N" : size == 5 && r == 18 ? "S" : "O";
            if (aromatic && el[0] != 'C' && el[0] != 'N') el = "C";
            m.add(el, el[0] == 'C' ? 4 : el[0] == 'N' ? 3 : 2);
        }
        for (int i = 0; i < size; ++i) {
            const int a = first + i, b = first + (i + 1) % size;
            m.bond(a, b, aromatic ? 4 : (size == 6 && i % 2 == 0 && pick(2) ? 2 : 1));
        }
        if (at != 0) m.bond(at, first, 1);
    }

    // A ring sharing a bond with an existing ring.
    void fusedRing(Molecule& m) {
        for (size_t k = 0; k < m.bonds.size(); ++k) {
            const Molecule::Bond b = m.bonds[k];  // m.bonds grows below
            if (m.degree[b.a - 1] != 2 || m.degree[b.b - 1] != 2 || b.type == 2) continue;
            const int extra = pick(2) ? 4 : 3;
            int prev = b.a;
            for (int i = 0; i < extra; ++i) {
                const int x = m.add(pick(6) ? "C" : "N", 3);
                m.bond(prev, x, b.type == 4 ? 4 : 1);
                prev = x;
            }
            m.bond(prev, b.b, b.type == 4 ? 4 : 1);
            return;
        }
        chainAtom(m);
    }

    void chainAtom(Molecule& m) {
        const int at = attachPoint(m);
        if (at == 0) {
            ring(m, 0);
            return;
        }
        const int r = pick(100);
        if (r < 10 && m.free(at, 2) && m.atoms[at - 1].symbol[0] == 'C') {
            m.bond(at, m.add("O", 2), 2);
        } else if (r < 60) {
            m.bond(at, m.add("C", 4), 1);
        } else if (r < 72) {
            m.bond(at, m.add("N", 4, pick(8) == 0 ? 1 : 0), 1);
        } else if (r < 84) {
            m.bond(at, m.add("O", 2, pick(10) == 0 ? -1 : 0), 1);
        } else if (r < 90) {
            m.bond(at, m.add("F", 1), 1);
        } else if (r < 96) {
            m.bond(at, m.add("Cl", 1), 1);
        } else {
            m.bond(at, m.add("S", 2), 1);
        }
    }

    std::mt19937 rng_;
};

void writeRecord(std::string& out, const Molecule& m, int index, std::mt19937& rng) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "MOL%06d\n     RDKit          2D\n\n", index);
    out += buf;
    std::snprintf(buf, sizeof buf, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", m.atoms.size(),
                  m.bonds.size());
    out += buf;
    std::uniform_real_distribution<double> coord(-8.0, 8.0);
    for (const Molecule::Atom& a : m.atoms) {
        const int code = a.charge == 0 ? 0 : 4 - a.charge;
        std::snprintf(buf, sizeof buf,
                      "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0\n", coord(rng),
                      coord(rng), 0.0, a.symbol, code);
        out += buf;
    }
    for (const Molecule::Bond& b : m.bonds) {
        std::snprintf(buf, sizeof buf, "%3d%3d%3d  0\n", b.a, b.b, b.type);
        out += buf;
    }
    std::snprintf(buf, sizeof buf,
                  "M  END\n>  <ID>  (%d) \nMOL%06d\n\n>  <MELTP>  (%d) \n%.1f\n\n$$$$\n", index,
                  index, index, 50 + (index % 2000) / 10.0);
    out += buf;
}

const std::string& benchFile() {
    static const std::string path = [] {
        std::filesystem::create_directories(QEL_BENCH_DATA_DIR);
        const std::string p = std::string(QEL_BENCH_DATA_DIR) + "/sdfile_v1.sdf";
        if (std::filesystem::exists(p)) return p;
        Generator gen(20240611);
        std::mt19937 coords(7);
        std::string text;
        for (int i = 1; i <= kRecords; ++i) writeRecord(text, gen.Make(), i, coords);
        const std::string tmp = p + ".tmp";
        std::ofstream(tmp, std::ios::binary) << text;
        std::filesystem::rename(tmp, p);
        return p;
    }();
    return path;
}

bool readPlain(TCTab& tab, qel::TTextReader& f, TPropRec* items) {
    return tab.ReadFromMDLSDFile(f, items);
}

template <typename PerRecord, typename Read = decltype(&readPlain)>
void readAll(benchmark::State& state, PerRecord perRecord, Read read = &readPlain) {
    const std::string& path = benchFile();
    TCTab tab(nullptr);
    TPropRec items[NumPropRecs];
    int64_t records = 0, refused = 0;
    const int64_t allocationsBefore = gAllocations.load();
    for (auto _ : state) {
        qel::TTextReader f;
        if (!f.Open(path)) {
            state.SkipWithError("cannot open the generated file");
            return;
        }
        while (!f.Eof()) {
            if (!read(tab, f, items)) ++refused;
            perRecord(tab);
            ++records;
        }
    }
    state.SetItemsProcessed(records);
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
    state.counters["allocs/record"] =
        double(gAllocations.load() - allocationsBefore) / double(records ? records : 1);
    state.counters["refused"] = double(refused) / double(state.iterations());
}

void BM_ReadSDFile(benchmark::State& state) {
    readAll(state, [](TCTab&) {});
}
BENCHMARK(BM_ReadSDFile)->Unit(benchmark::kMillisecond)->MinTime(3);

// The record reader keeping every data item, parity and bond stereo as well.
void BM_ReadSDFileWithExtras(benchmark::State& state) {
    qel::Cstruct::MolExtras extras;
    readAll(
        state, [](TCTab&) {},
        [&extras](TCTab& tab, qel::TTextReader& f, TPropRec* items) {
            return qel::Crecords::ReadRecord(tab, qel::Crecords::RecordFormat::Sd, f, items,
                                             &extras);
        });
}
BENCHMARK(BM_ReadSDFileWithExtras)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_ReadSDFileFormulaRingSet(benchmark::State& state) {
    qel::Cform::TFormulaRec formula;
    RingListType rings;
    int64_t ringCount = 0;
    readAll(state, [&](TCTab& tab) {
        tab.CalcMolecularFormula(formula);
        ringCount += tab.FindSSSR(rings);
    });
    benchmark::DoNotOptimize(ringCount);
}
BENCHMARK(BM_ReadSDFileFormulaRingSet)->Unit(benchmark::kMillisecond)->MinTime(3);

// The same file through the record service, as qelchem and the Python package read it: cut into
// numbered pieces, each record read on its own with its extras.
void BM_ReadSDFileRecordService(benchmark::State& state) {
    const std::string& path = benchFile();
    TCTab tab(nullptr);
    qel::Cstruct::MolExtras extras;
    int64_t records = 0;
    for (auto _ : state) {
        qel::TFileStream in(path, qel::fmOpenRead);
        qel::Crecords::RecordReader reader(in, qel::Crecords::RecordFormat::Sd);
        qel::Crecords::Outcome outcome;
        while (reader.Next(tab, extras, outcome)) ++records;
    }
    state.SetItemsProcessed(records);
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSDFileRecordService)->Unit(benchmark::kMillisecond)->MinTime(3);

// The shared SD files (real records written by other programs: 2D and 3D, explicit hydrogens,
// some too large for the table, copied into the tests' data) repeated into a file of at least
// 64 MiB; empty when absent. QEL_SHARED_DATA_DIR in the environment names another folder.
const std::string& sharedFile() {
    static const std::string path = [] {
        namespace fs = std::filesystem;
        const char* dir = std::getenv("QEL_SHARED_DATA_DIR");
        std::string all;
        for (const char* name : {"bzr.sdf", "cdk2.sdf", "egfr.sdf"}) {
            std::ifstream in(fs::path(dir ? dir : QEL_SHARED_DATA_DIR) / name, std::ios::binary);
            if (!in) return std::string();
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        fs::create_directories(QEL_BENCH_DATA_DIR);
        const std::string p = std::string(QEL_BENCH_DATA_DIR) + "/shared64.sdf";
        if (fs::exists(p)) return p;
        const std::string tmp = p + ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary);
            for (size_t written = 0; written < (size_t{64} << 20); written += all.size())
                out << all;
        }
        fs::rename(tmp, p);
        return p;
    }();
    return path;
}

void setBytes(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

// One pass of the library's SD reader over a file; the records read.
int64_t readerPass(const std::string& path, TCTab& tab) {
    TPropRec items[NumPropRecs];
    qel::TTextReader f;
    f.Open(path);
    int64_t records = 0;
    for (; !f.Eof(); ++records) benchmark::DoNotOptimize(tab.ReadFromMDLSDFile(f, items));
    return records;
}

// One pass of read() in 64 KiB chunks and one memchr per line: no reader of the file can be
// faster. The lines found.
int64_t floorPass(const std::string& path, std::vector<char>& buf) {
    int64_t lines = 0;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    size_t kept = 0;
    for (ssize_t r; (r = ::read(fd, buf.data() + kept, buf.size() - kept)) > 0;) {
        const char* p = buf.data();
        const char* const end = p + kept + static_cast<size_t>(r);
        while (const void* lf = std::memchr(p, '\n', static_cast<size_t>(end - p))) {
            p = static_cast<const char*>(lf) + 1;
            ++lines;
        }
        kept = static_cast<size_t>(end - p);
        std::memmove(buf.data(), p, kept);
    }
    ::close(fd);
    return lines;
}

// The two files the reader is measured on: the generated nci-like one and the shared mix.
const std::string& fileOf(const benchmark::State& state) {
    return state.range(0) == 0 ? benchFile() : sharedFile();
}
void bothFiles(benchmark::internal::Benchmark* b) { b->ArgName("shared")->Arg(0)->Arg(1); }

void BM_ReadSharedSDFile(benchmark::State& state) {
    const std::string& path = sharedFile();
    if (path.empty()) return state.SkipWithError("shared SD files not found");
    TCTab tab(nullptr);
    int64_t records = 0;
    for (auto _ : state) records += readerPass(path, tab);
    setBytes(state, path);
    state.counters["records/s"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ReadSharedSDFile)->Unit(benchmark::kMillisecond)->MinTime(3);

void BM_PlainLines(benchmark::State& state) {
    const std::string& path = fileOf(state);
    if (path.empty()) return state.SkipWithError("shared SD files not found");
    std::vector<char> buf(64 * 1024);
    int64_t lines = 0;
    for (auto _ : state) lines += floorPass(path, buf);
    benchmark::DoNotOptimize(lines);
    setBytes(state, path);
}
BENCHMARK(BM_PlainLines)->Apply(bothFiles)->Unit(benchmark::kMillisecond)->MinTime(3);

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The goal in one figure: the reader's CPU time over the floor's on the same file, a floor pass
// and a reader pass in turn, so that both see the same machine; "reader/floor" is the median of
// the pairs' ratios.
void BM_ReaderToFloor(benchmark::State& state) {
    const std::string& path = fileOf(state);
    if (path.empty()) return state.SkipWithError("shared SD files not found");
    TCTab tab(nullptr);
    std::vector<char> buf(64 * 1024);
    std::vector<double> ratios;
    for (auto _ : state) {
        const double t0 = threadSeconds();
        benchmark::DoNotOptimize(floorPass(path, buf));
        const double t1 = threadSeconds();
        benchmark::DoNotOptimize(readerPass(path, tab));
        ratios.push_back((threadSeconds() - t1) / (t1 - t0));
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["reader/floor"] = ratios[ratios.size() / 2];
}
BENCHMARK(BM_ReaderToFloor)->Apply(bothFiles)->Unit(benchmark::kMillisecond)->MinTime(3);

// A fixed number of passes, for timing whole processes against each other (the floor and the
// reader as two runs of this program, one benchmark each) and for counting instructions.
constexpr int kFixedPasses = 10;
void BM_ReaderPasses(benchmark::State& state) {
    TCTab tab(nullptr);
    int64_t records = 0;
    for (auto _ : state) records += readerPass(fileOf(state), tab);
    state.counters["records"] = double(records);
}
BENCHMARK(BM_ReaderPasses)
    ->Apply(bothFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFixedPasses);

void BM_FloorPasses(benchmark::State& state) {
    std::vector<char> buf(64 * 1024);
    int64_t lines = 0;
    for (auto _ : state) lines += floorPass(fileOf(state), buf);
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_FloorPasses)
    ->Apply(bothFiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFixedPasses);

}  // namespace
