// A build tool: prints what the demo recording says and when, for make-demo-recording.sh. One
// line per passage, tab-separated: its start and end in seconds and its text; then a last line
// "length" and the recording's length in seconds.
#include <cstdio>
#include <string>

#include "app/onboarding/DemoMeeting.h"

int main() {
    for (const nolt::DemoMeeting::Passage& passage : nolt::DemoMeeting::passages()) {
        const std::string text(passage.text);
        std::printf("%.2f\t%.2f\t%s\n", passage.start, passage.end, text.c_str());
    }
    std::printf("length\t%.2f\n", nolt::DemoMeeting::audioSeconds);
    return 0;
}
