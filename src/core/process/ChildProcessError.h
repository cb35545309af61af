// Why starting or talking to a child process failed: what was attempted and the system's error
// number. The program is kept apart from message(), which never names it (its path may hold a
// user name). A plain value.
#pragma once

#include <string>

namespace nolt {

struct ChildProcessError {
    enum class Kind {
        pipe,        // a pipe could not be made
        spawn,       // the program could not be started
        write,       // writing its input failed
        brokenPipe,  // it no longer reads its input (it ended or closed it)
        read,        // reading its output failed
        wait,        // its end could not be awaited
        timedOut,    // it did not answer, or end, within the time allowed
    };

    Kind kind = Kind::spawn;
    // The system's error number (errno); 0 for a time-out.
    int errorNumber = 0;
    std::string program;

    // One complete sentence, such as "Nolt could not start a helper program: No such file or
    // directory."
    std::string message() const;

    bool operator==(const ChildProcessError&) const = default;
};

}  // namespace nolt
