// Sealing and opening a capture archive of 256 MiB, the largest the cloud handoff takes, as the
// recorder seals it into memory and this computer opens it piece by piece into a file (here
// /dev/null, so the disk is left out), next to raw OpenSSL EVP AES-256-GCM encrypting the same
// bytes into a fresh buffer and decrypting them again, the least any seal and open must do.
// The archive is made before any clock starts; the pair runs in random interleaved order.
// Targets: seal + open p95 at most 1.3 times the raw pass's p95, and the process's peak
// resident memory over a seal and open at most 2.2 times the archive.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstring>
#include <fstream>
#include <memory>

#include "core/files/PosixFileSystem.h"
#include "handoff/CloudHandoff.h"
#include "handoff/HandoffEnvelope.h"
#include "support/DeterministicSequence.h"
#include "support/ResidentPeak.h"
#include "support/Summary.h"
#include "support/Timing.h"

namespace {

using namespace nolt;

constexpr std::size_t kArchiveBytes = static_cast<std::size_t>(CloudHandoff::maximumArchiveBytes);
constexpr double kTargetRatio = 1.3;
constexpr double kTargetPeakShare = 2.2;

const std::string& archive() {
    static const std::string bytes = [] {
        bench::DeterministicSequence sequence;
        std::string made(kArchiveBytes, '\0');
        for (std::size_t at = 0; at < made.size(); at += 8) {
            const std::uint64_t value = sequence.next();
            std::memcpy(made.data() + at, &value, 8);
        }
        return made;
    }();
    return bytes;
}

bool sealAndOpen(FileSystem& files, const HandoffKey& key, const UUID& id) {
    std::expected<std::string, HandoffError> envelope = HandoffEnvelope::seal(archive(), id, key, id);
    if (!envelope) return false;
    auto sink = files.openForAppending("/dev/null");
    return sink && HandoffEnvelope::openInto(*envelope, key, **sink).has_value();
}

// One raw EVP pass each way over the archive, each into a fresh buffer.
bool rawPasses(const HandoffKey& key) {
    const unsigned char nonce[12] = {};
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    const auto* in = reinterpret_cast<const unsigned char*>(archive().data());
    std::unique_ptr<unsigned char[]> sealed(new unsigned char[kArchiveBytes]);
    std::unique_ptr<unsigned char[]> opened(new unsigned char[kArchiveBytes]);
    unsigned char tag[16];
    int length = 0;
    bool ok = EVP_EncryptInit_ex2(context.get(), EVP_aes_256_gcm(), key.data.data(), nonce, nullptr) == 1;
    for (std::size_t at = 0; ok && at < kArchiveBytes; at += 1 << 30) {
        const int count = static_cast<int>(std::min<std::size_t>(1 << 30, kArchiveBytes - at));
        ok = EVP_EncryptUpdate(context.get(), sealed.get() + at, &length, in + at, count) == 1;
    }
    ok = ok && EVP_EncryptFinal_ex(context.get(), nullptr, &length) == 1 &&
         EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, 16, tag) == 1;
    ok = ok && EVP_DecryptInit_ex2(context.get(), EVP_aes_256_gcm(), key.data.data(), nonce, nullptr) == 1;
    for (std::size_t at = 0; ok && at < kArchiveBytes; at += 1 << 30) {
        const int count = static_cast<int>(std::min<std::size_t>(1 << 30, kArchiveBytes - at));
        ok = EVP_DecryptUpdate(context.get(), opened.get() + at, &length, sealed.get() + at, count) == 1;
    }
    return ok && EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, 16, tag) == 1 &&
           EVP_DecryptFinal_ex(context.get(), nullptr, &length) == 1 &&
           opened[kArchiveBytes - 1] == in[kArchiveBytes - 1];
}

void BM_SealAndOpenOfTheLargestArchiveVsRawAESGCM(benchmark::State& state) {
    PosixFileSystem files;
    const HandoffKey key = HandoffKey::generate();
    const UUID id = UUID::random();
    (void)archive();
    for (auto _ : state) {
        const bench::PairRuns runs = bench::timePair(
            9, [&] { return sealAndOpen(files, key, id); }, [&] { return rawPasses(key); });
        bench::reportPair(state, "Seal + open of 256 MiB vs raw EVP AES-256-GCM, p95", runs, kTargetRatio,
                          bench::PairRatio::p95s);
        if (!runs.succeeded) return;

        // The peak of one seal and open alone, the archive included.
        bench::resetResidentPeak();
        if (!sealAndOpen(files, key, id)) state.SkipWithError("seal and open failed");
        const double share = static_cast<double>(bench::residentStatus("VmHWM:")) / static_cast<double>(kArchiveBytes);
        state.counters["peak_share_of_archive"] = share;
        bench::summaryBound("Peak resident memory over seal + open, times the archive", share, kTargetPeakShare, "×");
    }
}
BENCHMARK(BM_SealAndOpenOfTheLargestArchiveVsRawAESGCM)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
