// The Storage tab's "Private AI models" face over a real model folder and the real meeting
// store: its rows with "In use" following the writing choice, the confirmation's texts for the
// row asked about, a deletion by the row's id, and "Show in File Manager".
#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "app/writers/qt/PrivateAIModelsFacade.h"
#include "core/files/PosixFileSystem.h"
#include "support/app/AppModelParts.h"
#include "support/platform/FakeDesktop.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

// Qt Test calls init before and cleanup after each test slot on the same object, so whatever init
// does not rebuild would carry over to the next test.
class PrivateAIModelsFacadeTests : public QObject {
    Q_OBJECT

private:
    // The file name is the id with .gguf added, and that is how a file in the folder finds its
    // engine. The checksum only has the right form: the rows are listed for files of zeros that do
    // not match it.
    static ModelRecommendations::Engine writer(const std::string& id, std::string name, std::int64_t size) {
        ModelRecommendations::Engine engine;
        engine.id = id;
        engine.displayName = std::move(name);
        engine.gguf = GGUFFile{.url = "https://models.example/" + id,
                               .sha256 = std::string(64, 'a'),
                               .sizeBytes = size,
                               .fileName = id + ".gguf"};
        return engine;
    }

    // A sparse file of `size` bytes in the model folder.
    void file(const std::string& name, std::int64_t size) {
        // Setting the length with ftruncate gives the file its size without writing the bytes. The
        // folder must exist already, since open creates the file but not its parents.
        const std::filesystem::path path = models_->root() / name;
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        QCOMPARE(::ftruncate(fd, size), 0);
        ::close(fd);
    }

    // The current settings are copied and put back whole, so only the writing choice changes.
    void chooseWriter(AIProvider provider, const std::string& model) {
        AppSettings settings = parts_->store->settings().get();
        settings.device.writing = ModelChoice(provider, model);
        parts_->store->setSettings(settings);
    }

    std::unique_ptr<test::AppModelParts> parts_;
    PosixFileSystem files_;
    std::unique_ptr<LocalModelStore> models_;
    ModelRecommendations table_;
    std::unique_ptr<test::FakeDesktop> desktop_;
    std::unique_ptr<PrivateAIModelsFacade> face_;

private slots:
    void init() {
        // The order matters: the model store needs the root of the parts, the desktop needs their
        // trash, and the face is built last from all of them.
        parts_ = std::make_unique<test::AppModelParts>();
        QVERIFY(parts_->open());
        models_ = std::make_unique<LocalModelStore>(files_, parts_->root);
        QVERIFY(models_->prepareRoot());
        // The table is a plain member that outlives a single test, so it is emptied before the two
        // writers are entered under their ids.
        table_ = ModelRecommendations();
        for (const auto& engine :
             {writer("a-large", "Qwen 3 (8B, slower)", 5000), writer("b-small", "Gemma 2B", 2000)}) {
            table_.writers[engine.id] = engine;
        }
        desktop_ = std::make_unique<test::FakeDesktop>(parts_->services.trash);
        face_ = std::make_unique<PrivateAIModelsFacade>(PrivateAIModelsFacade::Services{
            .models = *models_, .recommendations = table_, .store = *parts_->store, .desktop = *desktop_});
    }

    void cleanup() {
        // Taken down in the reverse order, so the face goes before the store, desktop and models
        // it was given.
        face_.reset();
        desktop_.reset();
        models_.reset();
        parts_.reset();
    }

    void theRowsMarkTheModelThatWritesTheNotes() {
        face_->refresh();
        QVERIFY(face_->rows().isEmpty());
        QCOMPARE(face_->emptyText(), "No note-writing models downloaded. Set up private AI in AI & cost to add one.");
        // A .part file is a download that has not finished. It gets a row too, with the bytes
        // present set against the engine's full size: 1,200 of 5,000 reads "1 KB of 5 KB".
        file("a-large.gguf.part", 1200);
        file("b-small.gguf", 2000);
        face_->refresh();
        QList<PrivateModelRowValue> rows = face_->rows();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].name, "Qwen 3");
        QCOMPARE(rows[0].size, "1 KB of 5 KB \u00b7 download paused");
        QCOMPARE(rows[1].size, "2 KB");

        // The marks follow the writing choice as it changes, without a new listing.
        struct Choice {
            const char* name;
            AIProvider provider;
            std::string model;
            bool largeInUse;
            bool smallInUse;
        };
        // Both the provider and the model must match. The last case names b-small under Ollama and
        // marks nothing, while a-large is marked even though its download is only partly there.
        for (const Choice& choice :
             std::vector<Choice>{{"built-in small", AIProvider::embeddedLlama, "b-small", false, true},
                                 {"built-in large", AIProvider::embeddedLlama, "a-large", true, false},
                                 {"another provider", AIProvider::ollama, "b-small", false, false}}) {
            // A new spy for each case counts only the signals of that change. No event loop runs
            // between the change and the check, so the signal has to arrive during setSettings.
            QSignalSpy changes(face_.get(), &PrivateAIModelsFacade::changed);
            chooseWriter(choice.provider, choice.model);
            QVERIFY2(!changes.isEmpty(), choice.name);
            rows = face_->rows();
            QVERIFY2(rows[0].inUse == choice.largeInUse, choice.name);
            QVERIFY2(rows[1].inUse == choice.smallInUse, choice.name);
        }
    }

    void aDeletionAsksFirstThenRemovesTheRowAskedAbout() {
        file("a-large.gguf.part", 1200);
        file("b-small.gguf", 2000);
        chooseWriter(AIProvider::embeddedLlama, "b-small");
        face_->refresh();
        QVERIFY(!face_->confirming());
        QCOMPARE(face_->deleteTitle(), QString());

        face_->askToDelete("b-small");
        QVERIFY(face_->confirming());
        QCOMPARE(face_->deleteTitle(), "Delete Gemma 2B?");
        QCOMPARE(face_->deleteButton(), "Delete 2 KB");
        // The warning depends on whether the row is in use. Here b-small writes the notes, so the
        // text says what to do afterwards; a-large below gets the shorter text.
        QCOMPARE(face_->deleteMessage(),
                 "Nolt writes your notes with this model. After deleting it, set up private AI "
                 "again or choose another writer. Your meetings are not affected.");
        // Dismissing ends the question and leaves both files listed.
        face_->dismissDelete();
        QVERIFY(!face_->confirming());
        QCOMPARE(face_->rows().size(), 2);

        face_->askToDelete("a-large");
        QCOMPARE(face_->deleteMessage(), "You can download it again later. Your meetings are not affected.");
        // The deletion takes no id: it acts on the row that askToDelete remembered. The rows are
        // up to date afterwards without a call to refresh, and the unfinished .part file is gone
        // from the disk.
        face_->confirmDelete();
        QVERIFY(!face_->confirming());
        QCOMPARE(face_->rows().size(), 1);
        QCOMPARE(face_->rows()[0].id, "b-small");
        QVERIFY(!std::filesystem::exists(models_->root() / "a-large.gguf.part"));
        QCOMPARE(face_->error(), QString());
        // An id that names no row asks nothing.
        face_->askToDelete("stranger");
        QVERIFY(!face_->confirming());
    }

    void showInFileManagerMakesAndShowsTheFolder() {
        // The folder that init made is removed first, so the check at the end proves that
        // revealFolder creates it again before the desktop is asked to show it.
        std::filesystem::remove_all(models_->root());
        face_->revealFolder();
        QCOMPARE(desktop_->revealed.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(desktop_->revealed.front().string()),
                 QString::fromStdString(models_->root().string()));
        QVERIFY(std::filesystem::is_directory(models_->root()));
        QCOMPARE(face_->revealTitle(), "Show in File Manager");
        QVERIFY(face_->footer().startsWith("Stored in "));
        QVERIFY(face_->footer().endsWith(", never in meetings or exports."));
    }
};

NOLT_QT_TEST(PrivateAIModelsFacadeTests)
#include "PrivateAIModelsFacadeTests.moc"
