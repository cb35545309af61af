/*
 * Carries one HTTP request through a libcurl easy handle to a single outcome for its sink.
 * Preparation checks the request, readies the sink, opens the body and sets the options; libcurl
 * then calls back for header lines, body bytes, upload reads and rewinds. Status and headers reach
 * the sink just before the first body bytes, or at completion when there were none. A callback
 * that fails stores its error and makes libcurl abort, and completion reports the stored error in
 * place of libcurl's general code. Header, body and read callbacks also refresh the activity time
 * that the deadline is counted from.
 */
#include "platform/http/CurlTransfer.h"

#include <cerrno>
#include <cstdio>
#include <span>
#include <utility>
#include <vector>

#include "platform/http/HTTPTraceRedaction.h"

namespace nolt {

namespace {

using Kind = HTTPError::Kind;

// Longer time-outs count as this (libcurl and poll take milliseconds in a long or an int).
constexpr std::chrono::hours kLongestTimeout(24 * 24);
constexpr long kMaximumRedirects = 10;

// Null for zero, negative and NaN seconds (the negated test catches NaN), which prepare reports as
// invalidRequest. 0.25 gives 250 ms.
std::optional<CurlTransfer::Clock::duration> timeoutOf(double seconds) {
    if (!(seconds > 0)) return std::nullopt;
    const std::chrono::duration<double> wanted(seconds);
    // Compared before the cast, because a huge or infinite double does not fit the clock's integer
    // ticks. The cap of 24 days is 2,073,600,000 ms, just under the int limit of 2,147,483,647.
    if (wanted >= kLongestTimeout) return std::chrono::duration_cast<CurlTransfer::Clock::duration>(kLongestTimeout);
    return std::chrono::duration_cast<CurlTransfer::Clock::duration>(wanted);
}

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoringASCIICase(text.substr(0, prefix.size()), prefix);
}

// A header or trace line without its line end and surrounding blanks.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return withoutOptionalWhitespace(text);
}

// Covers faults of this computer's TLS set-up, such as an unreadable certificate authority file,
// as well as a peer that fails verification.
bool isTLSFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_USE_SSL_FAILED: return true;
        default: return false;
    }
}

}  // namespace

CurlTransfer::CurlTransfer(std::uint64_t id, HTTPRequest request, Settings settings,
                           std::unique_ptr<HTTPTransferSink> sink, const Environment& environment)
    : id_(id), request_(std::move(request)), settings_(settings), sink_(std::move(sink)), environment_(environment),
      body_(request_.body, *environment.files) {}

// A transfer destroyed before its end still tells its sink, as cancelled; after an earlier outcome
// this call does nothing. The header list is freed after the handle because libcurl keeps a
// pointer to it, not a copy.
CurlTransfer::~CurlTransfer() {
    end(std::unexpected(HTTPError::of(Kind::cancelled)));
    if (handle_) curl_easy_cleanup(handle_);
    curl_slist_free_all(headerList_);
}

// Must succeed before the handle is given to the multi handle. An error is only returned, not told
// to the sink: the caller passes it to fail. Both time-outs count from `now`, so the time spent
// readying the sink and opening the body is included.
std::expected<void, HTTPError> CurlTransfer::prepare(Clock::time_point now) {
    startedAt_ = now;
    lastActivity_ = now;
    const auto requestTimeout = timeoutOf(request_.requestTimeout);
    const auto resourceTimeout = timeoutOf(request_.resourceTimeout);
    if (!requestTimeout || !resourceTimeout) return std::unexpected(HTTPError::of(Kind::invalidRequest));
    requestTimeout_ = *requestTimeout;
    resourceTimeout_ = *resourceTimeout;

    // The method goes through the check for field names, with an empty value, because libcurl
    // copies it into the request line as it stands.
    if (request_.url.empty() || !HTTPHeaders::isValidField(request_.method, {})) {
        return std::unexpected(HTTPError::of(Kind::invalidRequest));
    }
    // libcurl also sends custom header lines as they stand, so a field that would break the header
    // block has to be refused here.
    for (const HTTPHeaders::Field& field : request_.headers.fields()) {
        if (!HTTPHeaders::isValidField(field.name, field.value)) {
            return std::unexpected(HTTPError::of(Kind::invalidRequest));
        }
    }
    if (auto prepared = sink_->prepare(); !prepared) return prepared;
    if (auto opened = body_.open(); !opened) return opened;
    return configure();
}

std::expected<void, HTTPError> CurlTransfer::configure() {
    handle_ = curl_easy_init();
    if (!handle_) return std::unexpected(HTTPError{Kind::other, 0, CURLE_OUT_OF_MEMORY, std::nullopt, "out of memory"});
    CURL* h = handle_;
    bool set = true;
    // Each option is still tried after one was refused; a single refusal leaves `set` false, and
    // the end of this method reports invalidRequest.
    auto option = [&set](CURLcode code) { set = set && code == CURLE_OK; };

    // CurlMultiThread reads this pointer back from a finished handle to find its transfer.
    option(curl_easy_setopt(h, CURLOPT_PRIVATE, this));
    option(curl_easy_setopt(h, CURLOPT_URL, request_.url.c_str()));
    // Signals act on the whole process, so libcurl must not use them for its time-outs while other
    // threads run.
    option(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    option(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, request_.httpsOnly ? "https" : "http,https"));
    // An https request may not be redirected to plain http, while an http one may go to either.
    // The comparison ignores case, so "HTTPS:" counts too.
    option(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR,
                            startsWithIgnoringCase(request_.url, "https:") ? "https" : "http,https"));
    // With a secret among the headers redirects are not followed, whatever the caller asked, since
    // libcurl can repeat custom header lines to the redirect's target. The sink then gets the 3xx
    // response itself.
    option(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION,
                            request_.headers.hasSecret() || !request_.followRedirects ? 0L : 1L));
    option(curl_easy_setopt(h, CURLOPT_MAXREDIRS, kMaximumRedirects));
    option(curl_easy_setopt(h, CURLOPT_NOPROXY, environment_.noProxy.c_str()));
    if (!environment_.certificateAuthorities.empty()) {
        option(curl_easy_setopt(h, CURLOPT_CAINFO, environment_.certificateAuthorities.c_str()));
    }
    option(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader));
    option(curl_easy_setopt(h, CURLOPT_HEADERDATA, this));
    option(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody));
    option(curl_easy_setopt(h, CURLOPT_WRITEDATA, this));
    if (!request_.headers.contains("User-Agent")) {
        option(curl_easy_setopt(h, CURLOPT_USERAGENT, environment_.userAgent.c_str()));
    }
    if (settings_.receiveBufferBytes > 0) {
        option(curl_easy_setopt(h, CURLOPT_BUFFERSIZE, settings_.receiveBufferBytes));
    }
    // This option both asks for compressed content and makes libcurl decode it. A caller that
    // names its own Accept-Encoding gets the body as the server encoded it.
    if (settings_.decodeContent && !request_.headers.contains("Accept-Encoding")) {
        option(curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""));
    }
    if (environment_.trace) {
        option(curl_easy_setopt(h, CURLOPT_VERBOSE, 1L));
        option(curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &CurlTransfer::onTrace));
        option(curl_easy_setopt(h, CURLOPT_DEBUGDATA, this));
    }

    // The method, and the body through the read callback so files are streamed.
    const std::string& method = request_.method;
    const auto length = static_cast<curl_off_t>(request_.body.length());
    // POST and PUT count as sending a body even when it is empty, so a length of 0 is declared;
    // another method does once it has parts.
    const bool sendsBody = !request_.body.parts().empty() || method == "POST" || method == "PUT";
    if (sendsBody) {
        option(curl_easy_setopt(h, CURLOPT_READFUNCTION, &CurlTransfer::onRead));
        option(curl_easy_setopt(h, CURLOPT_READDATA, this));
        option(curl_easy_setopt(h, CURLOPT_SEEKFUNCTION, &CurlTransfer::onSeek));
        option(curl_easy_setopt(h, CURLOPT_SEEKDATA, this));
    }
    if (method == "HEAD") {
        option(curl_easy_setopt(h, CURLOPT_NOBODY, 1L));
    } else if (method == "POST") {
        // No post fields are given, so libcurl pulls the body through onRead; the size tells it
        // how much to expect.
        option(curl_easy_setopt(h, CURLOPT_POST, 1L));
        option(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, length));
    } else if (sendsBody) {
        // An upload goes out as PUT unless the method is replaced: a PATCH with a 12-byte body is
        // sent as PATCH with a Content-Length of 12.
        option(curl_easy_setopt(h, CURLOPT_UPLOAD, 1L));
        option(curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, length));
        option(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str()));
    } else if (method != "GET") {
        // A method without a body, such as DELETE, only replaces the word GET in the request line.
        option(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.c_str()));
    }

    for (const HTTPHeaders::Field& field : request_.headers.fields()) {
        // "Name;" is libcurl's form for a field with an empty value ("Name:" would remove it).
        const std::string line = field.value.empty() ? field.name + ";" : field.name + ": " + field.value;
        headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    if (sendsBody) {
        // No "Expect: 100-continue" wait before the body, and no form content type of
        // libcurl's own when the caller named none.
        headerList_ = curl_slist_append(headerList_, "Expect:");
        if (!request_.headers.contains("Content-Type")) headerList_ = curl_slist_append(headerList_, "Content-Type:");
    }
    option(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList_));

    if (!set) return std::unexpected(HTTPError::of(Kind::invalidRequest));
    return {};
}

// Activity moves only the first limit. With time-outs of 30 s and 300 s and the last byte at 290
// s, the deadline is min(320, 300) = 300 s after the start.
CurlTransfer::Clock::time_point CurlTransfer::deadline() const {
    return std::min(lastActivity_ + requestTimeout_, startedAt_ + resourceTimeout_);
}

void CurlTransfer::complete(CURLcode code) {
    if (code != CURLE_OK) {
        // After a callback stopped the transfer, libcurl's code says only that reading or writing
        // failed; the stored error says why.
        end(std::unexpected(callbackError_ ? *callbackError_ : errorFor(code)));
        return;
    }
    // No body bytes came, as with HEAD or a 204, so the sink gets the status and headers now,
    // before its finish.
    if (!begun_) {
        if (auto begun = beginResponse(); !begun) {
            end(std::unexpected(begun.error()));
            return;
        }
    }
    end({});
}

void CurlTransfer::fail(HTTPError error) { end(std::unexpected(std::move(error))); }

// The first outcome wins. The flag is set before the sink is called, so the destructor's own call,
// or one made during finish, cannot finish the sink twice.
void CurlTransfer::end(std::expected<void, HTTPError> outcome) {
    if (ended_) return;
    ended_ = true;
    sink_->finish(std::move(outcome));
}

std::expected<void, HTTPError> CurlTransfer::beginResponse() {
    // Set before the sink is asked, so begin is called at most once even when the sink refuses the
    // response.
    begun_ = true;
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    return sink_->begin(static_cast<int>(status), responseHeaders_);
}

void CurlTransfer::header(std::string_view line) {
    lastActivity_ = Clock::now();
    // Each response of the exchange (a 100 Continue, a followed redirect, the final one)
    // starts with its status line: only the last one's fields stay.
    if (startsWithIgnoringCase(line, "HTTP/")) {
        responseHeaders_ = HTTPHeaders();
        return;
    }
    // Split at the first colon, so "Location: /a:b" keeps "/a:b" whole. The blank line that ends
    // the headers has no colon and is skipped.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return;
    responseHeaders_.add(std::string(trimmed(line.substr(0, colon))), std::string(trimmed(line.substr(colon + 1))));
}

std::size_t CurlTransfer::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    static_cast<CurlTransfer*>(self)->header(std::string_view(data, size * count));
    // Any other count would make libcurl abort the transfer, so lines that were ignored are
    // reported as taken too.
    return size * count;
}

std::size_t CurlTransfer::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    transfer.lastActivity_ = Clock::now();
    if (!transfer.begun_) {
        if (auto begun = transfer.beginResponse(); !begun) {
            transfer.callbackError_ = begun.error();
            return CURL_WRITEFUNC_ERROR;
        }
    }
    // Counts bytes after any decoding by libcurl, and before the sink sees them: with a maximum of
    // 100, a piece of 60 passes and a following piece of 50 is refused whole, at 110.
    transfer.receivedBytes_ += size * count;
    if (transfer.request_.maximumResponseBytes && transfer.receivedBytes_ > *transfer.request_.maximumResponseBytes) {
        transfer.callbackError_ = HTTPError{Kind::badResponse, 0, 0, std::nullopt, "the response is too long"};
        return CURL_WRITEFUNC_ERROR;
    }
    if (auto taken = transfer.sink_->body(std::string_view(data, size * count)); !taken) {
        transfer.callbackError_ = taken.error();
        return CURL_WRITEFUNC_ERROR;
    }
    return size * count;
}

std::size_t CurlTransfer::onRead(char* data, std::size_t size, std::size_t count, void* self) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    transfer.lastActivity_ = Clock::now();
    auto filled = transfer.body_.read(std::span<char>(data, size * count));
    // A failure needs its own code, because returning 0 would tell libcurl that the body ended
    // here.
    if (!filled) {
        transfer.callbackError_ = filled.error();
        return CURL_READFUNC_ABORT;
    }
    return *filled;
}

int CurlTransfer::onSeek(void* self, curl_off_t offset, int origin) {
    auto& transfer = *static_cast<CurlTransfer*>(self);
    // libcurl seeks when it must send the body again, for example after a redirect. Only a return
    // to the very start is supported; for anything else it is told that seeking is impossible.
    if (origin != SEEK_SET || offset != 0) return CURL_SEEKFUNC_CANTSEEK;
    if (auto rewound = transfer.body_.rewind(); !rewound) {
        transfer.callbackError_ = rewound.error();
        return CURL_SEEKFUNC_FAIL;
    }
    return CURL_SEEKFUNC_OK;
}

int CurlTransfer::onTrace(CURL*, curl_infotype type, char* data, std::size_t size, void* self) {
    static_cast<CurlTransfer*>(self)->trace(type, std::string_view(data, size));
    return 0;
}

void CurlTransfer::trace(curl_infotype type, std::string_view text) {
    std::string_view marker;
    switch (type) {
        case CURLINFO_TEXT: marker = "* "; break;
        case CURLINFO_HEADER_OUT: marker = "> "; break;
        case CURLINFO_HEADER_IN: marker = "< "; break;
        default: return;  // bodies and TLS records never reach the trace
    }
    const bool headerBlock = type != CURLINFO_TEXT;
    // One call can bring several lines: "A: 1" and "B: 2", each with its line end, become two
    // trace calls, and the empty line after a header block is dropped.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line end runs to the end of the text, and the start then moves
        // past it, which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        if (!line.empty()) {
            environment_.trace(std::string(marker) + HTTPTraceRedaction::redact(line, headerBlock, request_.headers));
        }
        start = end + 1;
    }
}

HTTPError CurlTransfer::errorFor(CURLcode code) const {
    long systemError = 0;
    curl_easy_getinfo(handle_, CURLINFO_OS_ERRNO, &systemError);
    long redirects = 0;
    curl_easy_getinfo(handle_, CURLINFO_REDIRECT_COUNT, &redirects);
    auto error = [code](Kind kind) { return HTTPError{kind, 0, static_cast<int>(code), std::nullopt, {}}; };
    if (isTLSFailure(code)) return error(Kind::tlsFailure);
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return error(Kind::cannotFindHost);
        case CURLE_COULDNT_CONNECT:
            // The system's error number tells a missing network from a host that does not accept:
            // ENETUNREACH gives notConnected, ECONNREFUSED gives cannotConnect.
            return error(systemError == ENETUNREACH || systemError == ENETDOWN ? Kind::notConnected
                                                                               : Kind::cannotConnect);
        // Comes from libcurl's own limits, such as its default one on connecting; deadlines kept
        // by CurlMultiThread end the transfer through fail instead.
        case CURLE_OPERATION_TIMEDOUT: return error(Kind::timedOut);
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        // The connection closed early, for example after 400 of 1000 announced bytes.
        case CURLE_PARTIAL_FILE:
        case CURLE_GOT_NOTHING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return error(Kind::connectionLost);
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_RANGE_ERROR: return error(Kind::badResponse);
        case CURLE_TOO_MANY_REDIRECTS: return error(Kind::tooManyRedirects);
        case CURLE_URL_MALFORMAT: return error(Kind::invalidRequest);
        // An unknown scheme: in the request itself, or in a redirect the server sent.
        case CURLE_UNSUPPORTED_PROTOCOL: return error(redirects > 0 ? Kind::badResponse : Kind::invalidRequest);
        default: {
            HTTPError other = error(Kind::other);
            other.detail = curl_easy_strerror(code);
            return other;
        }
    }
}

}  // namespace nolt
