// Where the ask window's face finds the ask model, which the app model makes on first use (the
// window's first opening), so a library that never asks never builds one.
//
// Threads: the main thread.
#pragma once

namespace nolt {

class LibraryAskModel;

class LibraryAskSource {
public:
    virtual ~LibraryAskSource() = default;
    // Makes the model on the first call; the same one after.
    virtual LibraryAskModel& libraryAsk() = 0;
};

}  // namespace nolt
