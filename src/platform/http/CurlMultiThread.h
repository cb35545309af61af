// One libcurl multi handle driven by its own thread: every transfer of a transport runs on it,
// so connections, TLS sessions and resolved names are shared and reused between requests, and
// no caller's thread ever blocks on the network. The thread sleeps in curl_multi_poll until a
// socket, a libcurl timer or a time-out of ours is due, or start()/abort() wakes it.
//
// Time-outs are ours, checked on every wake-up against each transfer's deadline (its request
// time-out counted from its last byte either way, its resource time-out from its start), so
// they may be fractions of a second.
//
// start() and abort() may be called from any thread. Each transfer's sink is called on this
// thread only, and finish() exactly once: on completion, failure, abort, time-out, or when the
// object is destroyed (cancelled). The destructor joins the thread after ending every transfer.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/base/Mutex.h"
#include "platform/http/CurlTransfer.h"

namespace nolt {

class CurlMultiThread {
public:
    using TransferID = std::uint64_t;

    explicit CurlMultiThread(CurlTransfer::Environment environment);
    ~CurlMultiThread();
    CurlMultiThread(const CurlMultiThread&) = delete;
    CurlMultiThread& operator=(const CurlMultiThread&) = delete;

    TransferID start(HTTPRequest request, CurlTransfer::Settings settings, std::unique_ptr<HTTPTransferSink> sink);
    // Ends the transfer with `cancelled` if it has not ended yet; an unknown or ended one is
    // left alone.
    void abort(TransferID id);

private:
    struct Pending {
        TransferID id;
        HTTPRequest request;
        CurlTransfer::Settings settings;
        std::unique_ptr<HTTPTransferSink> sink;
    };

    void run();
    void takeCommands();
    void finishDone();
    int expireOverdue();
    void remove(TransferID id, HTTPError error);

    CurlTransfer::Environment environment_;
    CURLM* multi_ = nullptr;
    std::atomic<TransferID> nextID_{1};

    Mutex mutex_;
    std::vector<Pending> starts_ GUARDED_BY(mutex_);
    std::vector<TransferID> aborts_ GUARDED_BY(mutex_);
    bool stopping_ GUARDED_BY(mutex_) = false;

    // The thread's own.
    std::unordered_map<TransferID, std::unique_ptr<CurlTransfer>> transfers_;
    std::thread thread_;
};

}  // namespace nolt
