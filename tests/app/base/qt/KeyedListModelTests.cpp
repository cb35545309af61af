// The keyed list model under QAbstractItemModelTester while its rows change: every change comes
// as exact row signals (never a reset), the model always shows the list, and a persistent index
// (a view's selection) follows its row through moves and neighbours' removals.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <random>
#include <vector>

#include "app/base/qt/KeyedListModel.h"
#include "support/qt/QtTestMain.h"

using namespace nolt;

namespace {

// The id is the key by which the model recognises a row between two lists. Equality also takes in
// the title, so the same id with another title is the same row with changed contents.
struct Row {
    int id = 0;
    QString title;
    bool operator==(const Row&) const = default;
};

class RowListModel final : public KeyedListModel<Row> {
public:
    enum Role { idRole = Qt::UserRole + 1, titleRole };
    QHash<int, QByteArray> roleNames() const override { return {{idRole, "rowId"}, {titleRole, "title"}}; }

protected:
    // Roles it does not know give an invalid QVariant, which is how a model says it has nothing
    // for a role.
    QVariant value(const Row& row, int role) const override {
        if (role == idRole) return row.id;
        if (role == titleRole || role == Qt::DisplayRole) return row.title;
        return {};
    }
};

// Titles follow from the ids, so id 3 becomes t3 by default. Two lists built with the same prefix
// give equal rows for equal ids, and assigning one after the other changes no contents.
std::vector<Row> rows(std::initializer_list<int> ids, const QString& title = QStringLiteral("t")) {
    std::vector<Row> result;
    for (int id : ids) result.push_back({id, title + QString::number(id)});
    return result;
}

std::vector<int> shownIDs(const RowListModel& model) {
    std::vector<int> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        ids.push_back(model.data(model.index(row), RowListModel::idRole).toInt());
    }
    return ids;
}

// A view's copy of the model, kept only from its signals: rows taken as they come in or change,
// dropped and moved as told, and put in their new order after a layout change by the persistent
// index it holds on each.
class SignalMirror {
public:
    // The copy starts empty and takes nothing from rows already present, so the mirror has to be
    // connected while the model is still empty. The lambdas hold this and have no context object
    // to end the connections, so the model must send no signal once the mirror is gone.
    explicit SignalMirror(RowListModel& model) : model_(model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int first, int last) {
            // rowsInserted is sent when the model already holds the new rows, so they can be read
            // at their final numbers. Going upwards puts each one in place before the next is
            // inserted.
            for (int row = first; row <= last; ++row) rows_.insert(rows_.begin() + row, read(row));
        });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, [this](const QModelIndex&, int first, int last) {
            // The last row is included in the signal's range, while erase stops before its end,
            // hence the + 1.
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
        });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [this](const QModelIndex&, int first, int last, const QModelIndex&, int destination) {
                             // Ties the model to moving one row per signal; the code below handles
                             // no longer range.
                             QCOMPARE(last, first);
                             Row moving = rows_[static_cast<std::size_t>(first)];
                             rows_.erase(rows_.begin() + first);
                             // Qt counts the destination in the rows as they were before the move,
                             // so a move down is one too far once the row is erased. Moving row 1
                             // of a, b, c, d to destination 4 leaves a, c, d and inserts at 3,
                             // giving a, c, d, b. A move up uses the destination as it is.
                             rows_.insert(rows_.begin() + (destination > first ? destination - 1 : destination),
                                          moving);
                         });
        QObject::connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, [this] {
            held_.clear();
            // Taken before the order changes, so the index at position n belongs to the row the
            // copy has at n. This relies on the copy matching the model when the layout change
            // begins.
            for (int row = 0; row < static_cast<int>(rows_.size()); ++row) held_.emplace_back(model_.index(row));
        });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, [this] {
            std::vector<Row> reordered(rows_.size());
            for (std::size_t row = 0; row < held_.size(); ++row) {
                QVERIFY(held_[row].isValid());
                // The model has updated each held index by now, so its row is the new place of the
                // old row. If a, b, c is reversed, the index held for a says 2 and a goes to
                // position 2.
                reordered[static_cast<std::size_t>(held_[row].row())] = rows_[row];
            }
            rows_ = std::move(reordered);
            // Let go at once, since a model must keep every live persistent index up to date
            // through later changes.
            held_.clear();
        });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex& first, const QModelIndex& last) {
                             // The range includes both ends and may take in rows that did not
                             // change; reading those again does no harm.
                             for (int row = first.row(); row <= last.row(); ++row) {
                                 rows_[static_cast<std::size_t>(row)] = read(row);
                             }
                         });
    }

    const std::vector<Row>& rows() const { return rows_; }

private:
    Row read(int row) const {
        const QModelIndex at = model_.index(row);
        return {model_.data(at, RowListModel::idRole).toInt(), model_.data(at, RowListModel::titleRole).toString()};
    }

    RowListModel& model_;
    std::vector<Row> rows_;
    std::vector<QPersistentModelIndex> held_;
};

// A list as a caller makes one: ids drawn with repeats from `keys`, titles in one of two versions.
std::vector<Row> randomRows(std::mt19937& random, int most, int keys) {
    // The length runs from 0 to most, both included. Plain remainders are used because the
    // engine's numbers are fixed by the C++ standard while those of the library's distributions
    // are not, so a failing round can be repeated anywhere.
    std::vector<Row> result(random() % static_cast<unsigned>(most + 1));
    for (Row& row : result) {
        row.id = static_cast<int>(random() % static_cast<unsigned>(keys));
        // The version is drawn per row, so a repeated id may carry two different titles in one
        // list. That shows whether the model kept the first of them or a later one.
        row.title = QStringLiteral("t%1.%2").arg(row.id).arg(random() % 2);
    }
    return result;
}

// Works out the expected list without the model: the first row of each id stays in its place and
// later ones are dropped, whatever their titles. It scans the kept rows for each new one, which is
// fine for the few hundred rows used here.
std::vector<Row> withoutRepeats(const std::vector<Row>& rows) {
    std::vector<Row> kept;
    for (const Row& row : rows) {
        if (std::none_of(kept.begin(), kept.end(), [&](const Row& seen) { return seen.id == row.id; })) {
            kept.push_back(row);
        }
    }
    return kept;
}

std::vector<Row> shownRows(const RowListModel& model) {
    std::vector<Row> shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex at = model.index(row);
        shown.push_back(
            {model.data(at, RowListModel::idRole).toInt(), model.data(at, RowListModel::titleRole).toString()});
    }
    return shown;
}

}  // namespace

class KeyedListModelTests : public QObject {
    Q_OBJECT

private slots:
    // The numbers count signals, not rows: filling an empty list with three rows is one insertion,
    // while removing 1, 3 and 5 from around 2 and 4 takes three removals.
    void everyChangeComesAsExactRowSignals_data() {
        QTest::addColumn<QList<int>>("from");
        QTest::addColumn<QList<int>>("to");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("inserted");
        QTest::newRow("fill an empty list") << QList<int>{} << QList<int>{1, 2, 3} << 0 << 0 << 1;
        QTest::newRow("empty a list") << QList<int>{1, 2, 3} << QList<int>{} << 1 << 0 << 0;
        QTest::newRow("one new at the top") << QList<int>{1, 2, 3} << QList<int>{9, 1, 2, 3} << 0 << 0 << 1;
        QTest::newRow("removals apart") << QList<int>{1, 2, 3, 4, 5} << QList<int>{2, 4} << 3 << 0 << 0;
        QTest::newRow("one moves to the top") << QList<int>{1, 2, 3, 4} << QList<int>{4, 1, 2, 3} << 0 << 1 << 0;
        // One row can stay where it is, so reversing four rows takes three moves.
        QTest::newRow("reversed") << QList<int>{1, 2, 3, 4} << QList<int>{4, 3, 2, 1} << 0 << 3 << 0;
        // Rows 1 and 4 go in two removals, leaving 2, 3, 5. Moving 5 to the top gives 5, 2, 3, and
        // then 6 and 7 come in at separate places, which makes two insertions.
        QTest::newRow("all at once") << QList<int>{1, 2, 3, 4, 5} << QList<int>{6, 5, 2, 7, 3} << 2 << 1 << 2;
        QTest::newRow("nothing changes") << QList<int>{1, 2} << QList<int>{1, 2} << 0 << 0 << 0;
    }
    void everyChangeComesAsExactRowSignals() {
        QFETCH(QList<int>, from);
        QFETCH(QList<int>, to);
        QFETCH(int, removed);
        QFETCH(int, moved);
        QFETCH(int, inserted);
        RowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto asRows = [](const QList<int>& ids) {
            std::vector<Row> result;
            for (int id : ids) result.push_back({id, QStringLiteral("t%1").arg(id)});
            return result;
        };
        // The starting list is assigned before the spies exist, so its own insertions are not
        // counted.
        model.assign(asRows(from));
        QSignalSpy removals(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy insertions(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        model.assign(asRows(to));
        QCOMPARE(removals.count(), removed);
        QCOMPARE(moves.count(), moved);
        QCOMPARE(insertions.count(), inserted);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(shownIDs(model), std::vector<int>(to.begin(), to.end()));
    }

    void changedContentsComeAsDataChanged() {
        RowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.assign(rows({1, 2, 3}));
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        std::vector<Row> next = rows({3, 1, 2});
        next[0].title = QStringLiteral("renamed");
        model.assign(next);
        QCOMPARE(changes.count(), 1);
        const QModelIndex changed = changes.at(0).at(0).toModelIndex();
        // The index was recorded when the signal was sent and is read after assign has finished.
        // Id 3 moves from row 2 to row 0, so this holds only if dataChanged names the row's final
        // place; row 2 would now give id 2.
        QCOMPARE(model.data(changed, RowListModel::idRole).toInt(), 3);
        QCOMPARE(model.data(model.index(0), RowListModel::titleRole).toString(), QStringLiteral("renamed"));
    }

    void aSelectedRowFollowsItsIdThroughChanges() {
        RowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.assign(rows({1, 2, 3, 4, 5}));
        const QPersistentModelIndex selected(model.index(3));  // id 4
        // Id 4 goes from row 3 to row 0, back to row 3 and then to row 2, where all its earlier
        // neighbours are gone. The index must follow through each assign without becoming invalid.
        for (const std::vector<Row>& next : {rows({4, 1, 2, 3, 5}), rows({2, 5, 9, 4}), rows({8, 7, 4})}) {
            model.assign(next);
            QVERIFY(selected.isValid());
            QCOMPARE(selected.data(RowListModel::idRole).toInt(), 4);
        }
        model.assign(rows({8, 7}));
        // Once its id is absent from the new list, the index must become invalid and not pass to a
        // neighbour.
        QVERIFY(!selected.isValid());
    }

    void aReSortIsOneLayoutChangeThatSelectionsFollow() {
        RowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        std::vector<Row> all;
        for (int id = 0; id < 200; ++id) all.push_back({id, QStringLiteral("t%1").arg(id)});
        model.assign(all);
        const QPersistentModelIndex selected(model.index(150));
        const QPersistentModelIndex current(model.index(3));
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy moves(&model, &QAbstractItemModel::rowsMoved);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);

        std::vector<Row> next(all.rbegin(), all.rend());
        next.erase(next.begin() + 10);  // id 189 goes
        next.insert(next.begin() + 20, {500, "new"});
        model.assign(next);
        // Reversing this many rows one by one would take nearly two hundred moves, so the model is
        // expected to announce the new order once. The row that goes and the row that comes in are
        // not part of that count.
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(moves.count(), 0);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(selected.data(RowListModel::idRole).toInt(), 150);
        QCOMPARE(current.data(RowListModel::idRole).toInt(), 3);
        // One of the 200 rows goes and one comes in, so the count is unchanged.
        QCOMPARE(model.rowCount(), 200);
        QCOMPARE(model.data(model.index(20), RowListModel::idRole).toInt(), 500);
    }

    void aReSortWithScatteredChangesIsOneLayoutChangeAndOneDataChange() {
        // As a search answer lands: no index held, every other row's text changed, a new order.
        RowListModel model;
        std::vector<Row> all;
        for (int id = 0; id < 500; ++id) all.push_back({id, QStringLiteral("t%1").arg(id)});
        model.assign(all);
        QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
        std::vector<Row> next(all.rbegin(), all.rend());
        // Changes rows 1, 3 and so on up to 499 of the new order, leaving an unchanged row between
        // each two.
        for (std::size_t row = 1; row < next.size(); row += 2) next[row].title += QStringLiteral(" new");
        model.assign(next);
        QCOMPARE(layouts.count(), 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 1);
        // A single range from the first changed row to the last is expected, though half of the
        // rows inside it kept their text. One signal for each changed row would have made 250.
        QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 499);
        for (int row = 0; row < model.rowCount(); ++row) {
            QCOMPARE(model.data(model.index(row), RowListModel::idRole).toInt(), 499 - row);
            QCOMPARE(model.data(model.index(row), RowListModel::titleRole).toString(),
                     QStringLiteral("t%1").arg(499 - row) + (row % 2 == 1 ? QStringLiteral(" new") : QString()));
        }
    }

    void aViewFollowingTheSignalsAlwaysShowsTheModel() {
        // Small lists move rows one by one; large ones, in turns of their own, re-sort and change
        // rows far apart between new ones, as a search's answer and its clearing do.
        std::mt19937 random(20261230);
        RowListModel model;
        // Fatal stops the program at the first broken model rule, where the other tests just
        // record a failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        SignalMirror mirror(model);
        for (int round = 0; round < 300; ++round) {
            // Works in turns of thirty rounds, twenty small and then ten large. Round 25 gives 25
            // / 10 = 2 and 2 % 3 = 2, so it is large; round 35 gives 3 % 3 = 0 and is small.
            const bool large = round / 10 % 3 == 2;
            std::vector<Row> next = randomRows(random, large ? 600 : 50, large ? 500 : 30);
            // Even rounds of a large turn use all 500 ids in order, and odd ones a random list
            // with repeats. The model thus swings between a scattered list and the full one, with
            // many insertions, removals and text changes at once.
            if (large && round % 2 == 0) {
                // Every row, as when a search is cleared.
                next.resize(500);
                for (int id = 0; id < 500; ++id) {
                    next[static_cast<std::size_t>(id)] = {id, QStringLiteral("t%1.%2").arg(id).arg(random() % 2)};
                }
            }
            model.assign(next);
            const std::vector<Row> expected = withoutRepeats(next);
            // The model is compared with the expected list and so is the copy built from its
            // signals. A model that ends up right but announced a wrong row would pass the first
            // check and fail the second.
            if (shownRows(model) != expected || mirror.rows() != expected) {
                QFAIL(qPrintable(QStringLiteral("round %1: the model or its view went astray").arg(round)));
            }
        }
    }

    void repeatedIdsKeepTheirFirstRow() {
        RowListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.assign({{1, "a"}, {2, "b"}, {1, "c"}});
        QCOMPARE(shownIDs(model), (std::vector<int>{1, 2}));
        QCOMPARE(model.data(model.index(0), RowListModel::titleRole).toString(), QStringLiteral("a"));
        // Row 5 lies beyond the two rows, so index gives an invalid index and data must answer it
        // with an empty QVariant.
        QCOMPARE(model.data(model.index(5), RowListModel::titleRole), QVariant());
    }
};

NOLT_QT_TEST(KeyedListModelTests)
#include "KeyedListModelTests.moc"
