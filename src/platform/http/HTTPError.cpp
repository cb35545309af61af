#include "platform/http/HTTPError.h"

#include <fmt/format.h>

namespace nolt {

std::string HTTPError::message() const {
    switch (kind) {
        case Kind::notConnected: return "This computer isn't connected to a network. Connect to one and try again.";
        case Kind::cannotFindHost: return "Nolt couldn't find the server. Check your network connection and try again.";
        case Kind::cannotConnect:
            return "Nolt couldn't connect to the server. Check your network connection and try again.";
        case Kind::timedOut: return "The server took too long to answer. Try again in a moment.";
        case Kind::tlsFailure:
            return "Nolt couldn't make a secure connection to the server, so nothing was sent. Check your network "
                   "and this computer's date and time, then try again.";
        case Kind::connectionLost: return "The connection to the server was lost. Try again.";
        case Kind::badResponse: return "The server sent an answer Nolt couldn't read. Try again later.";
        case Kind::tooManyRedirects: return "The server redirected the request too many times. Try again later.";
        case Kind::invalidRequest: return "Nolt couldn't send the request because its address or headers aren't valid.";
        case Kind::cancelled: return "The request was cancelled.";
        case Kind::httpStatus:
            return fmt::format("The server answered with an error (HTTP {}). Try again later.", statusCode);
        case Kind::unexpectedRange:
            return "The server sent a different part of the file than Nolt asked for. Try again.";
        case Kind::sizeMismatch: return "The server sent a file of another size than Nolt expects. Try again later.";
        case Kind::fileFailed:
            return file ? file->message() : std::string("Nolt could not use a file for the request.");
        case Kind::bodyFileChanged: return "The file to send changed while Nolt was sending it. Try again.";
        case Kind::other:
            return detail.empty() ? std::string("The request failed. Try again.")
                                  : fmt::format("The request failed ({}). Try again.", detail);
    }
    return "The request failed. Try again.";
}

std::string_view HTTPError::caseName() const {
    switch (kind) {
        case Kind::notConnected: return "notConnected";
        case Kind::cannotFindHost: return "cannotFindHost";
        case Kind::cannotConnect: return "cannotConnect";
        case Kind::timedOut: return "timedOut";
        case Kind::tlsFailure: return "tlsFailure";
        case Kind::connectionLost: return "connectionLost";
        case Kind::badResponse: return "badResponse";
        case Kind::tooManyRedirects: return "tooManyRedirects";
        case Kind::invalidRequest: return "invalidRequest";
        case Kind::cancelled: return "cancelled";
        case Kind::httpStatus: return "httpStatus";
        case Kind::unexpectedRange: return "unexpectedRange";
        case Kind::sizeMismatch: return "sizeMismatch";
        case Kind::fileFailed: return "fileFailed";
        case Kind::bodyFileChanged: return "bodyFileChanged";
        case Kind::other: return "other";
    }
    return "other";
}

}  // namespace nolt
