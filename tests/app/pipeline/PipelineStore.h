// A loaded meeting store over a scratch library, on virtual time, for the tests of the app
// model's operations; meetings are put in with add().
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/store/MeetingStore.h"
#include "support/TestSupport.h"
#include "support/app/RecordedAlerts.h"
#include "support/app/StoreServices.h"

namespace nolt::test {

class PipelineStore : public ::testing::Test {
protected:
    void SetUp() override {
        store = services.open(scratch / "library");
        ASSERT_TRUE(store);
    }

    // Puts `meeting` into the store and gives its id.
    UUID add(Meeting meeting) {
        const UUID id = meeting.id;
        EXPECT_TRUE(store->insertImported(std::move(meeting), false).has_value());
        return id;
    }
    const Meeting& stored(const UUID& id) const {
        const Meeting* meeting = store->meeting(id);
        EXPECT_TRUE(meeting);
        return *meeting;
    }

    // Keeps what the operations under test show in the model's alert.
    AlertSink& alert() { return recordedAlerts; }

    TemporaryDirectory scratch;
    StoreServices services{scratch / "Trash", StoreServices::Files::plain};
    ManualLoop& loop = services.loop;
    std::unique_ptr<MeetingStore> store;
    RecordedAlerts recordedAlerts;
    std::vector<std::string>& alerts = recordedAlerts.shown;
};

}  // namespace nolt::test
