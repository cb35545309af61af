// The shell's model for tests: counts what the shell asked of it and knows the links it is told
// to know. Main thread.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/shell/ShellModel.h"

namespace nolt::test {

class FakeShellModel final : public ShellModel {
public:
    bool open(std::string_view link) override {
        opened.emplace_back(link);
        return knownLinks.contains(std::string(link));
    }
    void createMeeting() override { ++meetingsCreated; }
    void startNotes() override { ++notesStarted; }
    void stopNotes() override { ++notesStopped; }
    bool isRecording() const override { return false; }
    void flushPendingSaves() override { ++flushes; }

    std::set<std::string> knownLinks;
    std::vector<std::string> opened;
    int meetingsCreated = 0;
    int notesStarted = 0;
    int notesStopped = 0;
    int flushes = 0;
};

}  // namespace nolt::test
