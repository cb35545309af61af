// A one-way gate a reply waits at until the test opens it, so tests order a server's steps
// against the client's without sleeping (send the first chunk, wait, send the rest). Made by
// LoopbackHTTPServer::gate(); any thread may open it, once open it stays open.
#pragma once

#include "core/process/FileDescriptor.h"

namespace nolt::test {

class HTTPGate {
public:
    HTTPGate();
    HTTPGate(const HTTPGate&) = delete;
    HTTPGate& operator=(const HTTPGate&) = delete;

    void open();
    // An eventfd that is readable once the gate is open, for the server's poll.
    int descriptor() const { return event_.get(); }

private:
    FileDescriptor event_;
};

}  // namespace nolt::test
