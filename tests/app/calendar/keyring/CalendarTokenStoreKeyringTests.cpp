// The calendar's token store against a real gnome-keyring in a private session (see
// tests/CMakeLists.txt): unlockedCalendarKeyring with an unlocked login keyring,
// lockedCalendarKeyring with one that was never unlocked, noneCalendarKeyring with no Secret
// Service.
#include <gtest/gtest.h>

#include "app/calendar/CalendarTokenStore.h"
#include "core/async/ManualLoop.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "support/FinishTask.h"
#include "support/ToolOutput.h"
#include "support/services/KeyringLock.h"
#include "support/services/NoCopyInHome.h"

namespace nolt::test {
namespace {

// One fixture serves three suites: the aliases below give it different suite names, and the name
// tells which keyring session a test expects. The store is new for each test, but its items live
// in the keyring service outside the process.
class CalendarTokenStoreTest : public ::testing::Test {
protected:
    // Scope and expiry are fixed, so sets differ only in the two tokens. The expiry has half a
    // second, so a save and load also carries a fraction.
    static OAuthTokenSet tokens(std::string access, std::optional<std::string> refresh) {
        return {.accessToken = std::move(access),
                .refreshToken = std::move(refresh),
                .expiresAt = Timestamp(800'000'000.5),
                .scopes = {"Calendars.Read"}};
    }
    // Two kinds of absence stay apart here: an error means the keyring could not be read, while an
    // empty optional means the read worked and found no sign-in.
    std::expected<std::optional<OAuthTokenSet>, CalendarError> load(std::string account) {
        return finishTask(loop, store.load(std::move(account)));
    }
    // What a successful read found.
    std::optional<OAuthTokenSet> loaded(std::string account) {
        // A failed read also returns nullopt, but only after the expectation has failed the test,
        // so it cannot pass for a missing item. The message is evaluated only on failure, which
        // matters because `error()` may not be called on a success.
        const auto read = load(std::move(account));
        EXPECT_TRUE(read) << read.error().description();
        return read.value_or(std::nullopt);
    }
    std::expected<void, CalendarError> save(OAuthTokenSet set, std::string account) {
        return finishTask(loop, store.save(std::move(set), std::move(account)));
    }
    void remove(std::string account) {
        // The coroutine takes what it needs as parameters and captures nothing: parameters are
        // kept in its frame, whereas captures would live in the lambda object and could be gone
        // when it resumes.
        finishTask(loop, [](CalendarTokenStore& tokens, std::string id) -> Task<bool> {
            co_await tokens.remove(std::move(id));
            co_return true;
        }(store, std::move(account)));
    }

    ManualLoop loop;
    SecretServiceKeyStore keyring;
    // Declared after the keyring it is built on, so it is constructed later and destroyed first.
    CalendarTokenStore store{keyring};
};

using unlockedCalendarKeyring = CalendarTokenStoreTest;

TEST_F(unlockedCalendarKeyring, KeepsOneItemPerAccountAndRemovesItOnDisconnect) {
    // Needs a session that holds no item for this account yet.
    EXPECT_EQ(loaded("google:ada@example.com"), std::nullopt);
    ASSERT_TRUE(save(tokens("first", "refresh"), "google:ada@example.com"));
    // Saving again replaces the whole set: the second one has no refresh token, and the first
    // one's "refresh" must not survive in it.
    ASSERT_TRUE(save(tokens("second", std::nullopt), "google:ada@example.com"));
    ASSERT_TRUE(save(tokens("other", "r2"), "microsoft:grace@contoso.com"));
    EXPECT_EQ(loaded("google:ada@example.com"), tokens("second", std::nullopt));

    remove("google:ada@example.com");
    EXPECT_EQ(loaded("google:ada@example.com"), std::nullopt);
    EXPECT_EQ(loaded("microsoft:grace@contoso.com"), tokens("other", "r2"));
    // Removing an account that was never saved must simply finish.
    remove("google:nobody@example.com");
    // Asks the key store directly, because the calendar store answers nullopt both for a missing
    // item and for one it cannot parse. Only notFound proves that the item is gone.
    const auto raw = finishTask(loop, keyring.read(CalendarTokenStore::service(), "google:ada@example.com"));
    ASSERT_FALSE(raw);
    EXPECT_EQ(raw.error().kind, KeyStoreError::Kind::notFound);
}

// The keyring's own tool shows a calendar sign-in under the label that says what it is for,
// also after its tokens were replaced.
TEST_F(unlockedCalendarKeyring, ASignInIsLabelledAsCalendarAccess) {
    ASSERT_TRUE(save(tokens("first", "refresh"), "google:ada@example.com"));
    ASSERT_TRUE(save(tokens("second", "refresh"), "google:ada@example.com"));
    const std::string shown = toolOutput("secret-tool", {"search", "--all", "service", CalendarTokenStore::service(),
                                                         "account", "google:ada@example.com"});
    // The newline in the searched text makes sure the label ends there.
    EXPECT_NE(shown.find("label = Nolt calendar access\n"), std::string::npos) << shown;
}

TEST_F(unlockedCalendarKeyring, SignInsOfAccountsTheSettingsLostAreSweptAndOthersKept) {
    ASSERT_TRUE(save(tokens("kept", "r1"), "google:ada@example.com"));
    ASSERT_TRUE(save(tokens("lost", "r2"), "microsoft:grace@contoso.com"));
    // An item under another service, to show that the sweep stays within the calendar's own.
    ASSERT_TRUE(finishTask(loop, keyring.write("app.nolt.Nolt.ai", "OpenAI", "sk-other-service")));
    finishTask(loop, [](CalendarTokenStore& tokens) -> Task<bool> {
        // The accounts to keep; a saved sign-in missing from this set is removed.
        std::set<std::string> known{"google:ada@example.com"};
        co_await tokens.removeAllBut(std::move(known));
        co_return true;
    }(store));
    EXPECT_EQ(loaded("google:ada@example.com"), tokens("kept", "r1"));
    EXPECT_EQ(loaded("microsoft:grace@contoso.com"), std::nullopt);
    EXPECT_TRUE(finishTask(loop, keyring.read("app.nolt.Nolt.ai", "OpenAI")));
}

TEST_F(unlockedCalendarKeyring, AnItemThatIsNoTokenSetReadsAsNone) {
    // Written past the store, straight into the keyring, since the store itself only saves token
    // sets. The read must succeed and find nothing, so the account looks signed out instead of
    // broken.
    ASSERT_TRUE(
        finishTask(loop, keyring.write(CalendarTokenStore::service(), "google:ada@example.com", "{not tokens")));
    EXPECT_EQ(loaded("google:ada@example.com"), std::nullopt);
}

TEST_F(unlockedCalendarKeyring, ASignInBehindALockIsReportedWithTheKeyringSentence) {
    ASSERT_TRUE(save(tokens("first", "refresh"), "google:ada@example.com"));
    // The lock comes after the save, so an item does exist. Reading must now give an error:
    // nullopt would claim that the account had never signed in.
    lockDefaultKeyring();
    const auto read = load("google:ada@example.com");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().kind, CalendarError::Kind::keychainUnavailable);
    EXPECT_EQ(read.error().description(),
              "Nolt couldn't read its calendar sign-in from the keyring. This usually clears once your keyring is "
              "unlocked; Nolt will try again.");
}

using lockedCalendarKeyring = CalendarTokenStoreTest;

TEST_F(lockedCalendarKeyring, NothingIsSavedAndTheSentenceSaysToUnlock) {
    const auto saved = save(tokens("first", "refresh"), "google:ada@example.com");
    ASSERT_FALSE(saved);
    // The key store's own sentence for a locked keyring must come through the calendar error
    // unchanged.
    EXPECT_EQ(saved.error().description(), KeyStoreError::of(KeyStoreError::Kind::locked).message());
}

using noneCalendarKeyring = CalendarTokenStoreTest;

TEST_F(noneCalendarKeyring, FailsClosedAndNothingFallsBackToAFile) {
    const auto read = load("google:ada@example.com");
    // Without a Secret Service the read is an error too, not an empty result.
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().description(), KeyStoreError::of(KeyStoreError::Kind::unavailable).message());
    const auto saved = save(tokens("secret-access-token", "secret-refresh"), "google:ada@example.com");
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().description(), KeyStoreError::of(KeyStoreError::Kind::unavailable).message());
    // Checked after the refused save, when a fallback copy would have been written. The token text
    // is distinctive so that a search of the home directory can find it.
    expectNoFileInHomeHolds("secret-refresh");
}

}  // namespace
}  // namespace nolt::test
