// The library's QML lists under QAbstractItemModelTester while their rows are inserted, edited,
// removed and reordered as the library changes: each row keeps its key (a persistent index
// follows it) and every role reads the row's value.
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "app/library/qt/EnhancedNoteFacade.h"
#include "app/library/qt/LibraryListModels.h"
#include "core/base/UUID.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// Leaves kind, source and excerpt at their defaults, so the row reads as a meeting; a test that
// needs a search result changes those fields on a copy and keeps the id.
LibraryRow meetingRow(const UUID& id, std::string title) {
    return LibraryRow{.id = id, .title = std::move(title), .date = "May 9, 2026", .phase = "Ready"};
}

// Icon and accessible name are the same for each folder row, so rows differ by filter, title and
// count alone, and by selected where a test sets it afterwards.
FolderRowItem folderRow(SidebarFolderFilter filter, std::string title, std::int64_t count) {
    return FolderRowItem{
        .filter = filter, .title = std::move(title), .icon = "folder", .count = count, .accessibleName = "folder"};
}

// Reads one role from top to bottom through rowCount, index and data, the way a view does.
// Comparing the returned list therefore checks the number of rows, their order and their values at
// once; a value that has no text form comes out as an empty string.
template <class Model>
QStringList column(const Model& model, int role) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row) values.push_back(model.data(model.index(row), role).toString());
    return values;
}

}  // namespace

// Qt Test runs each private slot as a test of its own. Each one builds its own models, so no rows
// carry over from one slot to the next.
class LibraryListModelsTests : public QObject {
    Q_OBJECT

private slots:
    void theLibraryListFollowsItsRowsWithExactSignals() {
        LibraryRowListModel model;
        // Attached while the model is still empty, so the tester sees the signals of the first
        // assign too. It is declared after the model and therefore destroyed before it; in QtTest
        // mode a broken model rule fails the running test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const UUID a = UUID::random(), b = UUID::random(), c = UUID::random();
        model.assign({meetingRow(a, "A"), meetingRow(b, "B")});
        QCOMPARE(column(model, LibraryRowListModel::titleRole), (QStringList{"A", "B"}));
        // Holds B at row 1. Qt moves a persistent index only when the model announces insertions,
        // moves or removals, and a model reset would leave it invalid, so each check of held below
        // also checks that assign reports differences between the lists.
        QPersistentModelIndex held(model.index(1));

        // A new meeting at the top, an edit, a search that turns rows into results and back.
        model.assign({meetingRow(c, "C"), meetingRow(a, "A edited"), meetingRow(b, "B")});
        // C goes in at row 0 and pushes B from 1 to 2. A's new title under the same id has to
        // count as an edit of that row.
        QCOMPARE(held.row(), 2);
        QCOMPARE(column(model, LibraryRowListModel::titleRole), (QStringList{"C", "A edited", "B"}));
        // The result keeps B's id, so turning a meeting into a result must change the row in
        // place. C and A are removed above it, which brings held from row 2 to row 0.
        LibraryRow result = meetingRow(b, "B");
        result.kind = LibraryRow::Kind::result;
        result.source = "TRANSCRIPT";
        result.excerpt = "…the budget…";
        model.assign({result});
        QCOMPARE(held.row(), 0);
        QCOMPARE(model.data(model.index(0), LibraryRowListModel::isResultRole).toBool(), true);
        QCOMPARE(model.data(model.index(0), LibraryRowListModel::sourceRole).toString(), QStringLiteral("TRANSCRIPT"));
        QCOMPARE(model.data(model.index(0), LibraryRowListModel::meetingIDRole).toString(),
                 QString::fromStdString(b.text()));
        // B turns back into a meeting and stays first, while A and C come in after it, so held
        // must not move.
        model.assign({meetingRow(b, "B"), meetingRow(a, "A"), meetingRow(c, "C")});
        QCOMPARE(held.row(), 0);
        // An empty list removes the rows still there; the held index loses its row and becomes
        // invalid.
        model.assign({});
        QVERIFY(!held.isValid());
        QVERIFY(model.roleNames().values().contains("excerpt"));
    }

    void aThousandRowsReorderWithoutLosingTheirKeys() {
        LibraryRowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        std::vector<LibraryRow> rows;
        for (int index = 0; index < 1000; ++index) rows.push_back(meetingRow(UUID::random(), std::to_string(index)));
        model.assign(rows);
        QPersistentModelIndex held(model.index(10));
        std::vector<LibraryRow> reversed(rows.rbegin(), rows.rend());
        model.assign(reversed);
        // Reversing 1000 rows sends row r to 999 - r, so the row held at 10 ends at 989. An index
        // that stayed at 10, or was lost in a reset, fails here.
        QCOMPARE(held.row(), 989);
        QCOMPARE(model.rowCount(), 1000);
    }

    void rowsReadTheirTextsThroughSearchesAndTheirClearing() {
        // A thousand meetings; a search lists a hundred of them as results, best first; clearing
        // it lists every meeting again, the results among them turned back into meetings; a
        // second search lists others. The rows in view read each time what the model holds.
        const std::vector<UUID> ids = UUID::random(1000);
        std::vector<LibraryRow> meetings;
        for (std::size_t at = 0; at < ids.size(); ++at) {
            meetings.push_back(meetingRow(ids[at], "Meeting " + std::to_string(at)));
        }
        // Takes every `every`-th meeting from `first` on and puts each at the front, so the list
        // runs backwards: results(1, 10) gives meetings 991, 981, … 1, a hundred rows. Going from
        // meetings to results thus removes 900 rows, reverses the rest and edits them, all in one
        // assign. The date is left unset, unlike in a meeting row.
        auto results = [&](std::size_t first, std::size_t every) {
            std::vector<LibraryRow> found;
            for (std::size_t at = first; at < ids.size(); at += every) {
                found.insert(found.begin(), LibraryRow{.id = ids[at],
                                                       .kind = LibraryRow::Kind::result,
                                                       .title = "Meeting " + std::to_string(at),
                                                       .source = "NOTES",
                                                       .excerpt = "…matched…"});
            }
            return found;
        };
        LibraryRowListModel model;
        // Fatal mode ends the program at the first broken model rule, instead of recording a test
        // failure and going on through the later lists.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Held by pointer because a QObject can be neither copied nor moved, which a vector of
        // plain values would need when it grows.
        std::vector<std::unique_ptr<LibraryRowData>> shown;
        for (int index = 0; index < 8; ++index) {
            shown.push_back(std::make_unique<LibraryRowData>());
            // The model has no rows yet, so indexes 0 to 7 lie past its end here. The objects must
            // pick up their rows when the first assign brings them, without being given the index
            // again.
            shown.back()->setModel(&model);
            shown.back()->setIndex(index);
        }
        // The two searches share no meeting: the first lists numbers ending in 1, the second
        // numbers ending in 9. Even the shortest list has 100 rows, so rows[index] stays in range
        // for the eight objects.
        for (const std::vector<LibraryRow>& rows : {meetings, results(1, 10), meetings, results(9, 10), meetings}) {
            model.assign(rows);
            for (std::size_t index = 0; index < shown.size(); ++index) {
                QCOMPARE(shown[index]->meetingID(), QString::fromStdString(rows[index].id.text()));
                QCOMPARE(shown[index]->title(), QString::fromStdString(rows[index].title));
                QCOMPARE(shown[index]->isResult(), rows[index].kind == LibraryRow::Kind::result);
            }
            // Checks the whole list and not just the eight rows in view. Results carry no date
            // while meetings do, so a date kept from the row's earlier form, or not restored after
            // the search, shows up here.
            QStringList dates;
            for (const LibraryRow& row : rows) dates.push_back(QString::fromStdString(row.date));
            QCOMPARE(column(model, LibraryRowListModel::dateRole), dates);
        }
    }

    void aRowsDataFollowsItsIndexAndItsRow() {
        LibraryRowListModel model;
        const UUID a = UUID::random(), b = UUID::random(), c = UUID::random();
        model.assign({meetingRow(a, "A"), meetingRow(b, "B")});
        LibraryRowData data;
        // Starts counting before the model is set, so the count of 1 below covers both setModel
        // and setIndex: setting a model without an index announces nothing.
        QSignalSpy changed(&data, &LibraryRowData::changed);
        data.setModel(&model);
        QCOMPARE(data.title(), QString());  // no index yet
        data.setIndex(1);
        QCOMPARE(data.title(), QStringLiteral("B"));
        QCOMPARE(data.meetingID(), QString::fromStdString(b.text()));
        QCOMPARE(data.date(), QStringLiteral("May 9, 2026"));
        QCOMPARE(data.tone(), QStringLiteral("secondary"));
        QCOMPARE(changed.count(), 1);

        // Another row's change says nothing; its own row's does.
        model.assign({meetingRow(a, "A edited"), meetingRow(b, "B")});
        // The edit was to row 0 and the object reads row 1, so the count stays at 1.
        QCOMPARE(changed.count(), 1);
        LibraryRow result = meetingRow(b, "B");
        result.kind = LibraryRow::Kind::result;
        result.source = "TRANSCRIPT";
        result.excerpt = "…the budget…";
        model.assign({meetingRow(a, "A edited"), result});
        // Kind, source and excerpt changed together, yet the object announces them with a single
        // signal, from 1 to 2.
        QCOMPARE(changed.count(), 2);
        QVERIFY(data.isResult());
        QCOMPARE(data.source(), QStringLiteral("TRANSCRIPT"));
        QCOMPARE(data.excerpt(), QStringLiteral("…the budget…"));

        // Rows inserted or moved before it: the row now at its index, until the view moves it.
        model.assign({meetingRow(c, "C"), meetingRow(a, "A edited"), result});
        // The object follows a position and not a key, unlike a persistent index: with C inserted
        // on top, index 1 now holds A. It reaches B again only through setIndex(2).
        QCOMPARE(data.title(), QStringLiteral("A edited"));
        data.setIndex(2);
        QCOMPARE(data.meetingID(), QString::fromStdString(b.text()));
        QVERIFY(data.isResult());
        // Moves the result from row 2 to row 0 and C to row 2. The object at index 2 must drop the
        // result's state along with its title.
        model.assign({result, meetingRow(a, "A edited"), meetingRow(c, "C")});
        QCOMPARE(data.title(), QStringLiteral("C"));
        QVERIFY(!data.isResult());

        // Past the end, or without a model: a row without texts.
        model.assign({meetingRow(c, "C")});
        // One row is left while the index is still 2, so the texts read as empty; setIndex(0)
        // brings the object back into range.
        QCOMPARE(data.title(), QString());
        QCOMPARE(data.meetingID(), QString());
        data.setIndex(0);
        QCOMPARE(data.title(), QStringLiteral("C"));
        data.setModel(nullptr);
        QCOMPARE(data.title(), QString());
        // The object has let go of the model, so a later assign must not bring texts back into it.
        model.assign({meetingRow(a, "A")});
        QCOMPARE(data.title(), QString());
    }

    void theFoldersSectionIsKeyedByItsFilter() {
        FolderRowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const UUID design = UUID::random(), sales = UUID::random();
        model.assign({folderRow(SidebarFolderFilter::all(), "All Meetings", 3),
                      folderRow(SidebarFolderFilter::unfiled(), "Unfiled", 1),
                      folderRow(SidebarFolderFilter::folder(design), "Design", 2)});
        // The filter role gives the words all and unfiled for the two fixed rows and the folder's
        // id as text for a real folder.
        QCOMPARE(column(model, FolderRowListModel::filterRole),
                 (QStringList{"all", "unfiled", QString::fromStdString(design.text())}));
        QPersistentModelIndex held(model.index(2));
        FolderRowItem selected = folderRow(SidebarFolderFilter::folder(design), "Design", 2);
        selected.selected = true;
        // Sales goes in before Design, so held moves from 2 to 3. The higher count of the first
        // row and the selection of Design are edits, since their filters stay the same.
        model.assign({folderRow(SidebarFolderFilter::all(), "All Meetings", 4),
                      folderRow(SidebarFolderFilter::unfiled(), "Unfiled", 1),
                      folderRow(SidebarFolderFilter::folder(sales), "Sales", 1), selected});
        QCOMPARE(held.row(), 3);
        QCOMPARE(model.data(held, FolderRowListModel::selectedRole).toBool(), true);
        QCOMPARE(model.data(model.index(0), FolderRowListModel::countRole).toLongLong(), 4);
        model.assign({folderRow(SidebarFolderFilter::all(), "All Meetings", 4)});
        QVERIFY(!held.isValid());
    }

    void theHomeRowsAndMenusFollowTheirRows() {
        HomeRowListModel home;
        QAbstractItemModelTester homeTester(&home, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const UUID a = UUID::random(), b = UUID::random();
        home.assign({HomeRow{.id = a, .title = "A", .detail = "May 9 · Ready"},
                     HomeRow{.id = b, .title = "B", .detail = "May 8 · Needs recovery", .needsAttention = true}});
        QCOMPARE(home.data(home.index(1), HomeRowListModel::needsAttentionRole).toBool(), true);
        // A is removed and B stays under its id with a new detail. needsAttention is no longer
        // set, so it falls back to its default.
        home.assign({HomeRow{.id = b, .title = "B", .detail = "May 8 · Ready"}});
        QCOMPARE(column(home, HomeRowListModel::detailRole), (QStringList{"May 8 · Ready"}));

        MenuItemListModel menu;
        QAbstractItemModelTester menuTester(&menu, QAbstractItemModelTester::FailureReportingMode::QtTest);
        menu.assign(
            {MenuItemRow{.id = "design", .title = "design (2)"}, MenuItemRow{.id = "sales", .title = "sales (1)"}});
        // The two items swap places and change their flags in the same assign, so the model has to
        // report a move as well as edits, and each flag must arrive at the row with its id.
        menu.assign({MenuItemRow{.id = "sales", .title = "sales (1)", .checked = true},
                     MenuItemRow{.id = "design", .title = "design (2)", .enabled = false, .dividerBefore = true}});
        QCOMPARE(column(menu, MenuItemListModel::itemIDRole), (QStringList{"sales", "design"}));
        QCOMPARE(menu.data(menu.index(0), MenuItemListModel::checkedRole).toBool(), true);
        QCOMPARE(menu.data(menu.index(1), MenuItemListModel::enabledRole).toBool(), false);
    }

    void theNoteRowsFollowTheNote() {
        NoteRowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        EnhancedNote::Row heading{
            .kind = EnhancedNote::Row::Kind::heading, .id = "block-0", .level = 2, .text = "Plan"};
        // The text already holds escaped entities. The model must hand it on unchanged: unescaping
        // it, or escaping it a second time, would fail the comparison below.
        EnhancedNote::Row claim{.id = "block-1", .block = 1, .text = "We ship on &lt;Friday&gt;", .claimKey = "k1"};
        model.assign({heading, claim});
        QCOMPARE(model.data(model.index(1), NoteRowListModel::textRole).toString(),
                 QStringLiteral("We ship on &lt;Friday&gt;"));
        claim.selected = true;
        claim.state = EnhancedNote::ClaimState::confirmed;
        // Shares block 1 with the claim above and differs in id and claimKey, so both must stand
        // as rows of their own and the count comes to 3.
        EnhancedNote::Row second{.id = "claim-2", .block = 1, .text = "Then review", .claimKey = "k2"};
        model.assign({heading, claim, second});
        QCOMPARE(model.data(model.index(1), NoteRowListModel::selectedRole).toBool(), true);
        QCOMPARE(model.rowCount(), 3);
        model.assign({second});
        QCOMPARE(column(model, NoteRowListModel::claimKeyRole), (QStringList{"k2"}));
    }
};

// The moc include below is needed because a class with Q_OBJECT is defined in this .cpp and not in
// a header; without it the generated code for the slots would not be built in.
NOLT_QT_TEST(LibraryListModelsTests)
#include "LibraryListModelsTests.moc"
