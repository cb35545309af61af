/*
 * Runs each HTTP request as a coroutine that starts a transfer on the shared curl thread and
 * suspends until a sink reports back. A plain send waits for one collected result; streams and
 * downloads loop over batches of events from a feed until the outcome comes. In all three a guard
 * ties the transfer to the awaiting task, so a stop or a destroyed frame aborts it.
 */
#include "platform/http/CurlHTTPTransport.h"

#include <cstdlib>
#include <stop_token>
#include <utility>

#include "core/async/Awaitables.h"
#include "platform/http/CurlMultiThread.h"
#include "platform/http/HTTPDownloadSink.h"
#include "platform/http/HTTPLineSink.h"
#include "platform/http/HTTPResponseCollector.h"

namespace nolt {

namespace {

// Downloads take the body in pieces of this size (libcurl allows up to 10 MiB).
constexpr long kDownloadBufferBytes = 1024 * 1024;

// Loopback peers (a local model server) are reached directly even where a proxy is set.
std::string noProxyList() {
    std::string hosts = "localhost,127.0.0.1,::1";
    // Once CURLOPT_NOPROXY is set libcurl ignores these variables, so their hosts are merged in
    // here. The first one that is set and not empty wins: with no_proxy as "intranet" the list
    // ends in ",intranet" and NO_PROXY is not read.
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* value = std::getenv(name); value && *value) {
            hosts += ",";
            hosts += value;
            break;
        }
    }
    return hosts;
}

// Aborts the transfer when the awaiting task is stopped, or when its frame goes before the
// transfer ended.
class TransferGuard {
public:
    // If the stop was requested already, Abort runs inside this constructor; it is queued after
    // the start and still ends the transfer.
    TransferGuard(CurlMultiThread& transfers, CurlMultiThread::TransferID id, std::stop_token stop)
        : transfers_(transfers), id_(id), onStop_(std::move(stop), Abort{&transfers, id}) {}
    ~TransferGuard() {
        // The stop callback may have aborted already; a second abort of the same id finds nothing
        // and does nothing.
        if (!ended_) transfers_.abort(id_);
    }
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;

    void ended() { ended_ = true; }

private:
    struct Abort {
        CurlMultiThread* transfers;
        CurlMultiThread::TransferID id;
        void operator()() const { transfers->abort(id); }
    };

    CurlMultiThread& transfers_;
    CurlMultiThread::TransferID id_;
    std::stop_callback<Abort> onStop_;
    bool ended_ = false;
};

// Hands the feed's events to `handle` on the task's loop until the transfer's outcome arrives;
// after a stop the events are dropped.
template <class Feed, class Handler>
Task<typename Feed::OutcomeType> deliver(std::shared_ptr<Feed> feed, std::stop_token stop, Handler handle) {
    for (;;) {
        Completion<> ready = feed->ready();
        co_await ready;
        typename Feed::Batch batch = feed->take();
        // Batches are still taken after a stop, so that the loop goes on to the outcome and the
        // transfer is known to be over.
        if (handle && !stop.stop_requested()) {
            for (const auto& event : batch.events) handle(event);
        }
        // Checked after the events, so those that arrive in the same batch as the outcome are
        // still handled.
        if (batch.outcome) co_return std::move(*batch.outcome);
    }
}

}  // namespace

CurlHTTPTransport::CurlHTTPTransport(FileSystem& files) : CurlHTTPTransport(files, Options{}) {}

CurlHTTPTransport::CurlHTTPTransport(FileSystem& files, Options options)
    : files_(files), transfers_(std::make_unique<CurlMultiThread>(CurlTransfer::Environment{
                         &files, std::move(options.userAgent), noProxyList(), std::move(options.trace),
                         std::move(options.certificateAuthorities)})) {}

// Defined here because deleting the CurlMultiThread needs its complete type, which the header only
// declares.
CurlHTTPTransport::~CurlHTTPTransport() = default;

Task<std::expected<HTTPResponse, HTTPError>> CurlHTTPTransport::send(HTTPRequest request) {
    Completion<HTTPResponseCollector::Result> done;
    const std::stop_token stop = co_await stopToken();
    // The start is an argument of the guard, so no suspension point lies between a running
    // transfer and its guard.
    TransferGuard guard(*transfers_,
                        transfers_->start(std::move(request), {}, std::make_unique<HTTPResponseCollector>(done)), stop);
    HTTPResponseCollector::Result result = co_await done;
    guard.ended();
    co_return result;
}

Task<std::expected<HTTPResponse, HTTPError>> CurlHTTPTransport::stream(HTTPRequest request, LineHandler onLine) {
    auto feed = std::make_shared<HTTPLineSink::Feed>();
    const std::stop_token stop = co_await stopToken();
    TransferGuard guard(*transfers_, transfers_->start(std::move(request), {}, std::make_unique<HTTPLineSink>(feed)),
                        stop);
    auto outcome = co_await deliver(feed, stop, std::move(onLine));
    guard.ended();
    co_return outcome;
}

Task<std::expected<HTTPDownloadResult, HTTPError>> CurlHTTPTransport::download(HTTPRequest request,
                                                                               std::filesystem::path file,
                                                                               std::uint64_t fromByte,
                                                                               ProgressHandler onProgress) {
    // A fromByte of 500 asks for "bytes=500-", everything from offset 500 on; 0 sends no Range and
    // gets the whole file.
    if (fromByte > 0) request.headers.add("Range", "bytes=" + std::to_string(fromByte) + "-");
    // Read now, because the request is moved away when the transfer starts.
    const std::optional<std::uint64_t> expected = request.expectedBytes;
    auto feed = std::make_shared<HTTPDownloadSink::Feed>();
    const std::stop_token stop = co_await stopToken();
    // Decoding is off so that the sink gets the bytes as the server sent them, which are the bytes
    // a Range offset counts.
    TransferGuard guard(
        *transfers_,
        transfers_->start(std::move(request),
                          CurlTransfer::Settings{.decodeContent = false, .receiveBufferBytes = kDownloadBufferBytes},
                          std::make_unique<HTTPDownloadSink>(files_, std::move(file), fromByte, feed, expected)),
        stop);
    auto outcome = co_await deliver(feed, stop, std::move(onProgress));
    guard.ended();
    co_return outcome;
}

}  // namespace nolt
