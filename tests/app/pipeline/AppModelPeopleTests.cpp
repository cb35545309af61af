// The app model's people store: made on first use over the library, and loaded again when the
// store reloads the whole library, so that profiles restored from a backup show and can be
// edited without a restart.
#include "AppModelFixture.h"

#include "support/TestSupport.h"

namespace nolt::test {
namespace {

using PeopleReloadTest = AppModelFixture;

TEST_F(PeopleReloadTest, AReloadOfTheLibraryReadsTheRestoredPeopleFile) {
    PeopleStore& people = model->people();
    EXPECT_EQ(&people, &model->people());
    const ContinuityPerson mine{
        .id = UUID::random(), .name = "Before", .aliases = {}, .notes = {}, .conversations = {}};
    ASSERT_TRUE(people.save(mine, std::nullopt));
    const ContinuityPerson restored{
        .id = UUID::random(), .name = "Restored", .aliases = {}, .notes = {}, .conversations = {}};
    writeFile(people.url(), PeopleStore::encoded({restored}));

    run(store->reload());
    ASSERT_EQ(people.people.get().size(), 1u);
    EXPECT_EQ(people.people.get()[0].name, "Restored");
    ContinuityPerson edited = restored;
    edited.notes = "Met after the restore.";
    EXPECT_TRUE(people.save(edited, restored)) << "the restored file is the one last read";
}

}  // namespace
}  // namespace nolt::test
