/*
 * Times the password and encryption primitives by themselves, then whole reads and writes of a
 * finance document of about 1 MB through the storage layer. The primitive benchmarks work purely
 * in memory on generated text. The file benchmarks share one data directory with two profiles,
 * "open" and "protected", and their argument (0 or 1) picks the profile together with the password
 * that belongs to it. Setup stands before each timing loop, so it is not measured.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "crypto/encryption.h"
#include "crypto/password_hash.h"
#include "profiles/passwords.h"
#include "storage/data_files.h"

namespace {

using namespace saldovyn;

// A version-1 finance document of about `bytes` bytes, so reads need no upgrade.
std::string make_document(std::size_t bytes) {
    std::string doc = R"({"version":1,"data":{"accounts":[],"balances":[],"snapshots":[)";
    // The size is checked before each record is added, so the text ends at or just past `bytes`. A
    // very small `bytes` gives no records, and the closing brackets still make it valid JSON.
    for (int i = 0; doc.size() < bytes; ++i) {
        if (i > 0) doc += ',';
        doc += R"({"id":"snap-)" + std::to_string(i) +
               R"(","date":"2025-03-05","balances":[{"accountId":"acc-lonekonto","amount":)" +
               std::to_string(10000 + i) + R"(},{"accountId":"acc-bolan","amount":1500000.5}]})";
    }
    return doc + "]}}";
}

// A data directory of its own for the file benchmarks, removed at exit.
struct BenchProfiles {
    std::filesystem::path root;
    AppConfig config;
    BenchProfiles() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "saldovyn-bench-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so `tmpl` must be writable and `root` may
        // be taken from it only afterwards.
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        root = tmpl;
        config.paths.data_directory = root.string();
        const auto doc = make_document(1 << 20);
        if (!write_finance_data(config, "open", doc, std::nullopt).ok()) std::abort();
        if (!write_finance_data(config, "protected", doc, std::nullopt).ok()) std::abort();
        // The document is stored without a password first; the password set here must equal the
        // one the read and write benchmarks pass.
        if (!set_user_password(config, "protected", "bench-password").ok()) std::abort();
    }
    ~BenchProfiles() {
        // The error_code overload keeps a failed removal from throwing out of the destructor,
        // which would end the process.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

BenchProfiles& profiles() {
    // Built on the first call, so a run filtered to the in-memory benchmarks creates no files.
    static BenchProfiles p;
    return p;
}

void BM_DeriveKey(benchmark::State& state) {
    const std::string salt(16, 's');
    for (auto _ : state) benchmark::DoNotOptimize(derive_key("bench-password", salt));
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond);

void BM_HashPassword(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(hash_password("bench-password"));
}
BENCHMARK(BM_HashPassword)->Unit(benchmark::kMillisecond);

void BM_VerifyPassword(benchmark::State& state) {
    // Hashed once outside the loop, so that only the verification is timed.
    const auto hash = hash_password("bench-password").value();
    for (auto _ : state) benchmark::DoNotOptimize(verify_password_hash("bench-password", hash));
}
BENCHMARK(BM_VerifyPassword)->Unit(benchmark::kMillisecond);

void BM_Encrypt(benchmark::State& state) {
    const auto doc = make_document(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(encrypt_data(doc, "bench-password"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_Encrypt)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_Decrypt(benchmark::State& state) {
    const auto doc = make_document(static_cast<std::size_t>(state.range(0)));
    const auto blob = encrypt_data(doc, "bench-password").value();
    for (auto _ : state) benchmark::DoNotOptimize(decrypt_data(blob, "bench-password"));
    // Counts the plain text's bytes, not the blob's, so the rate compares directly with
    // BM_Encrypt.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * doc.size()));
}
BENCHMARK(BM_Decrypt)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void BM_ReadFinanceData1MB(benchmark::State& state) {
    auto& p = profiles();
    const bool protect = state.range(0) == 1;
    const std::optional<std::string> password =
        protect ? std::optional<std::string>("bench-password") : std::nullopt;
    const char* user = protect ? "protected" : "open";
    for (auto _ : state) {
        auto r = read_finance_data(p.config, user, password);
        if (!r.ok()) state.SkipWithError(r.error().c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(protect ? "protected" : "open");
}
BENCHMARK(BM_ReadFinanceData1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_WriteFinanceData1MB(benchmark::State& state) {
    auto& p = profiles();
    const bool protect = state.range(0) == 1;
    const std::optional<std::string> password =
        protect ? std::optional<std::string>("bench-password") : std::nullopt;
    const char* user = protect ? "protected" : "open";
    const auto doc = make_document(1 << 20);
    for (auto _ : state) {
        // Overwrites the profile with the same text it was set up with, so the read benchmarks
        // find the same document whichever runs first.
        auto s = write_finance_data(p.config, user, doc, password);
        if (!s.ok()) state.SkipWithError(s.error().c_str());
    }
    state.SetLabel(protect ? "protected" : "open");
}
BENCHMARK(BM_WriteFinanceData1MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
