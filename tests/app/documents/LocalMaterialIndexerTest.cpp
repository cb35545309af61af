/*
 * Runs real files through the indexer and checks the order of its work, the thread on which it
 * resumes and what a used-up time limit gives. Tasks wait on extract while a manual loop is run by
 * hand, so each result returns through that loop to the thread of the test. Documents are handled
 * one after another in the order asked for. A failure arrives as an extraction without text but
 * with a message.
 */
#include "app/documents/LocalMaterialIndexer.h"

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "support/AsyncTesting.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/app/MaterialFixtures.h"

#include <gtest/gtest.h>

#include <thread>

namespace nolt {
namespace {

using namespace std::chrono_literals;
using Extraction = MeetingMaterialText::Extraction;

TEST(LocalMaterialIndexer, ExtractsOneDocumentAtATimeAndResumesOnTheLoop) {
    test::TemporaryDirectory folder;
    const auto scan = folder / "scan.pdf";
    test::writeScannedPdf(scan, {{"Slow scanned page"}});
    test::writeFile(folder / "quick.txt", "quick text");

    ManualLoop loop;
    PosixFileSystem files;
    LocalMaterialIndexer indexer(files);
    std::optional<Extraction> slow;
    std::optional<Extraction> quick;
    std::vector<std::string> finished;
    const auto loopThread = std::this_thread::get_id();
    // The captures live in the lambda and not in the coroutine, so record is declared before scope
    // and outlives the tasks. The path and name are taken by value, as they must last beyond the
    // call.
    const auto record = [&](std::filesystem::path file, std::optional<Extraction>& into,
                            std::string name) -> Task<void> {
        Extraction extraction = co_await indexer.extract(std::move(file));
        EXPECT_EQ(std::this_thread::get_id(), loopThread);
        finished.push_back(std::move(name));
        into = std::move(extraction);
    };
    TaskScope scope(loop);
    // The slow scan is asked for first. If the two ran side by side, the short text file would
    // finish before it.
    scope.spawn(record(scan, slow, "scan"));
    scope.spawn(record(folder / "quick.txt", quick, "text"));
    // Recognition on a busy machine can take a while; the wait only guards against a hang.
    ASSERT_TRUE(loop.runUntil([&] { return slow && quick; }, 10 * test::kServicePatience));

    // The text file waited behind the scan that was asked for first.
    EXPECT_EQ(finished, (std::vector<std::string>{"scan", "text"}));
    EXPECT_EQ(quick, (Extraction{"quick text", "Text indexed locally."}));
    EXPECT_NE(slow->text.value_or("").find("[Page 1]"), std::string::npos);
}

TEST(LocalMaterialIndexer, GivesRecognitionItsTimeBound) {
    test::TemporaryDirectory folder;
    const auto image = folder / "page.png";
    test::writePageImage(image, {"Bounded page"}, 150);
    ManualLoop loop;
    PosixFileSystem files;
    // With a limit of zero, recognition has no time to finish, so the readable page gives no text
    // and the message for images.
    LocalMaterialIndexer indexer(files, 0s);
    EXPECT_EQ(test::finishTask(loop, indexer.extract(image)),
              (Extraction{std::nullopt, "Could not read text in this image."}));
}

}  // namespace
}  // namespace nolt
