/*
 * Sends a reply over one connection, either whole with its length or as a head followed by chunks.
 * Everything written passes through sendRaw(), and dropped_ stays set after the first failure, so
 * later sends and waits return false without touching the connection. The order of head, chunks
 * and endChunks() is left to the caller; nothing here checks it.
 */
#include "support/http/HTTPExchange.h"

#include <fmt/format.h>

#include "support/http/HTTPConnection.h"

namespace nolt::test {

namespace {

std::string_view reasonPhrase(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 307: return "Temporary Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 416: return "Range Not Satisfiable";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 503: return "Service Unavailable";
        // Other codes still get a phrase: 418 goes out as "HTTP/1.1 418 Status".
        default: return "Status";
    }
}

}  // namespace

bool HTTPExchange::sendHead(int status, const Fields& fields) {
    std::string head = fmt::format("HTTP/1.1 {} {}\r\n", status, reasonPhrase(status));
    for (const auto& [name, value] : fields) head += name + ": " + value + "\r\n";
    head += "\r\n";
    return sendRaw(head);
}

bool HTTPExchange::respond(int status, std::string_view body, const Fields& fields) {
    Fields all = fields;
    // The length is added here from the body, 5 for "hello", so callers leave it out of their
    // fields.
    all.emplace_back("Content-Length", std::to_string(body.size()));
    if (!sendHead(status, all)) return false;
    // A HEAD reply announces the length but carries no body; a client would take the extra bytes
    // for the start of the next reply.
    if (request_.method == "HEAD") return true;
    return sendRaw(body);
}

bool HTTPExchange::sendChunkedHead(int status, const Fields& fields) {
    Fields all = fields;
    all.emplace_back("Transfer-Encoding", "chunked");
    return sendHead(status, all);
}

bool HTTPExchange::sendChunk(std::string_view bytes) {
    if (bytes.empty()) return true;  // an empty chunk would end the body
    // The size goes out in hexadecimal: 26 bytes are announced as "1a". The first failed write
    // skips the rest.
    return sendRaw(fmt::format("{:x}\r\n", bytes.size())) && sendRaw(bytes) && sendRaw("\r\n");
}

// The chunk of size zero and the blank line end the body; without them the client keeps waiting
// for more or sees a reply cut short.
bool HTTPExchange::endChunks() { return sendRaw("0\r\n\r\n"); }

bool HTTPExchange::sendRaw(std::string_view bytes) {
    if (dropped_) return false;
    if (!connection_.write(bytes)) dropped_ = true;
    return !dropped_;
}

bool HTTPExchange::wait(const HTTPGate& gate) {
    if (dropped_) return false;
    if (!connection_.wait(&gate)) dropped_ = true;
    return !dropped_;
}

// Sends nothing and blocks until the client goes or the server stops. Either way the connection is
// closed by then, so the exchange counts as dropped.
void HTTPExchange::hold() {
    if (!dropped_) connection_.wait(nullptr);
    dropped_ = true;
}

// Ends the connection wherever the reply stands, even in the middle of a body. Calling it again
// does no harm, since close() returns early.
void HTTPExchange::drop() {
    connection_.close();
    dropped_ = true;
}

}  // namespace nolt::test
