// The default-value headers of the core library's subsystems compile on their own, and the
// values that are computed rather than copied hold what they promise.
#include <gtest/gtest.h>

#include "core/ask/AskDefaults.h"
#include "core/assistant/AssistantDefaults.h"
#include "core/capture/CaptureDefaults.h"
#include "core/index/IndexDefaults.h"
#include "core/model/ModelDefaults.h"
#include "core/notes/NotesDefaults.h"
#include "core/retention/RetentionDefaults.h"
#include "core/speakers/SpeakerDefaults.h"
#include "core/storage/StorageDefaults.h"

namespace nolt {
namespace {

TEST(CoreDefaults, TheDistantPastIsTheEarliestWrittenDate) {
    const Timestamp distantPast = IndexDefaults::LibraryIndexHandle::lastSync;
    EXPECT_EQ(distantPast.iso8601(), "0001-01-01T00:00:00Z");
    EXPECT_EQ((distantPast - 1).iso8601(), std::nullopt);
}

}  // namespace
}  // namespace nolt
