/*
 * Drives all transfers from one loop: take queued starts and aborts, let libcurl move data, finish
 * what completed, end what is overdue, then sleep until the next deadline or socket event. Other
 * threads only queue work or set the stop flag under the mutex and wake the poll. The transfer map
 * belongs to the loop's thread and needs no lock. A transfer leaves the map by completion, abort,
 * time-out or shutdown, and its sink hears the outcome on that same path.
 */
#include "platform/http/CurlMultiThread.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <utility>

#include "core/base/BundleIdentifier.h"
#include "core/base/MutexLock.h"
#include "core/base/ThreadName.h"
#include "core/base/ThreadStart.h"

namespace nolt {

namespace {

// curl_global_init is not safe to race with other threads' use of libcurl: once per process.
void initialiseLibcurl() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) std::abort();
    });
}

// The longest sleep without a transfer to watch; start() and abort() wake the thread anyway.
constexpr int kIdleWaitMilliseconds = 60'000;

}  // namespace

CurlMultiThread::CurlMultiThread(CurlTransfer::Environment environment) : environment_(std::move(environment)) {
    initialiseLibcurl();
    multi_ = curl_multi_init();
    if (!multi_) std::abort();
    // Started last, because the loop uses multi_ at once.
    thread_ = std::thread([this] { run(); });
}

CurlMultiThread::~CurlMultiThread() {
    {
        MutexLock lock(mutex_);
        stopping_ = true;
    }
    // The wake-up cuts short a sleep of up to 60 seconds. The join must come before the cleanup,
    // since the loop uses the handle until it returns.
    curl_multi_wakeup(multi_);
    thread_.join();
    curl_multi_cleanup(multi_);
}

CurlMultiThread::TransferID CurlMultiThread::start(HTTPRequest request, CurlTransfer::Settings settings,
                                                   std::unique_ptr<HTTPTransferSink> sink) {
    const TransferID id = nextID_++;
    {
        MutexLock lock(mutex_);
        starts_.push_back(Pending{id, std::move(request), settings, std::move(sink)});
    }
    // A wake-up sent while the thread is not sleeping is not lost: the next curl_multi_poll
    // returns at once.
    curl_multi_wakeup(multi_);
    return id;
}

void CurlMultiThread::abort(TransferID id) {
    {
        MutexLock lock(mutex_);
        aborts_.push_back(id);
    }
    curl_multi_wakeup(multi_);
}

void CurlMultiThread::run() {
    ThreadStart::run();
    nameCurrentThread(BundleIdentifier::followedBy(".http"));
    // With CURLOPT_NOSIGNAL libcurl leaves SIGPIPE alone, and TLS writes to a connection the
    // peer closed raise it on this thread: blocked here, it can never end the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    for (;;) {
        takeCommands();
        {
            MutexLock lock(mutex_);
            if (stopping_) break;
        }
        int running = 0;
        curl_multi_perform(multi_, &running);
        finishDone();
        // Runs after finishDone, so a transfer that completed just as its deadline passed counts
        // as completed, not timed out.
        const int wait = expireOverdue();
        curl_multi_poll(multi_, nullptr, 0, wait, nullptr);
    }
    for (auto& [id, transfer] : transfers_) {
        curl_multi_remove_handle(multi_, transfer->handle());
        transfer->fail(HTTPError::of(HTTPError::Kind::cancelled));
    }
    transfers_.clear();
    MutexLock lock(mutex_);
    // Starts queued after the last takeCommands never became transfers, so their sinks are told
    // here directly.
    for (Pending& pending : starts_) pending.sink->finish(std::unexpected(HTTPError::of(HTTPError::Kind::cancelled)));
    starts_.clear();
}

void CurlMultiThread::takeCommands() {
    std::vector<Pending> starts;
    std::vector<TransferID> aborts;
    {
        MutexLock lock(mutex_);
        // Swapping empties the queues quickly, so the lock is not held while requests are prepared
        // and sinks are called.
        starts.swap(starts_);
        aborts.swap(aborts_);
    }
    const auto now = CurlTransfer::Clock::now();
    for (Pending& pending : starts) {
        auto transfer = std::make_unique<CurlTransfer>(pending.id, std::move(pending.request), pending.settings,
                                                       std::move(pending.sink), environment_);
        // A transfer that fails here or below is told so and destroyed without entering the map,
        // so a later abort of its id finds nothing.
        if (auto prepared = transfer->prepare(now); !prepared) {
            transfer->fail(std::move(prepared.error()));
            continue;
        }
        if (curl_multi_add_handle(multi_, transfer->handle()) != CURLM_OK) {
            transfer->fail(HTTPError{HTTPError::Kind::other, 0, 0, std::nullopt, "the transfer could not start"});
            continue;
        }
        transfers_.emplace(pending.id, std::move(transfer));
    }
    // An abort queued right after its start finds the transfer added above.
    for (TransferID id : aborts) remove(id, HTTPError::of(HTTPError::Kind::cancelled));
}

void CurlMultiThread::finishDone() {
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CurlTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // Copied out first, because removing the handle from the multi handle invalidates the
        // message.
        const CURLcode result = message->data.result;
        const auto found = transfers_.find(transfer->id());
        curl_multi_remove_handle(multi_, transfer->handle());
        transfer->complete(result);
        transfers_.erase(found);
    }
}

int CurlMultiThread::expireOverdue() {
    const auto now = CurlTransfer::Clock::now();
    auto soonest = now + std::chrono::milliseconds(kIdleWaitMilliseconds);
    // Collected first and removed afterwards, because remove erases from the map this loop walks.
    std::vector<TransferID> overdue;
    for (const auto& [id, transfer] : transfers_) {
        const auto deadline = transfer->deadline();
        if (deadline <= now) {
            overdue.push_back(id);
        } else {
            soonest = std::min(soonest, deadline);
        }
    }
    for (TransferID id : overdue) remove(id, HTTPError::of(HTTPError::Kind::timedOut));
    // Rounded up: a deadline 0.4 ms away waits 1 ms, where rounding down would give 0 and spin
    // until it passed.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - now).count();
    return static_cast<int>(std::clamp<decltype(wait)>(wait, 0, kIdleWaitMilliseconds));
}

void CurlMultiThread::remove(TransferID id, HTTPError error) {
    const auto found = transfers_.find(id);
    // Normal for an abort that arrives after its transfer ended.
    if (found == transfers_.end()) return;
    // The handle must leave the multi handle before the erase destroys the transfer and cleans the
    // handle up.
    curl_multi_remove_handle(multi_, found->second->handle());
    found->second->fail(std::move(error));
    transfers_.erase(found);
}

}  // namespace nolt
