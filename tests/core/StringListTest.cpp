/*
 * Checks StringList, a list of path strings that, once set sorted, keeps its entries in
 * case-insensitive order and refuses a new entry equal to one present ignoring case, giving back
 * the present entry's index instead. The tests show that switching sorting on sorts what is held
 * without dropping equal entries, and that switching it off keeps the order and lets add append
 * anything. They check that addMany and assign end as repeated add does, and that at and removeAt
 * throw std::out_of_range outside the list. Data-driven tests get their rows from the matching
 * _data function.
 */
#include "core/StringList.h"
#include "platform/FilePath.h"

#include <QRandomGenerator>
#include <QTest>

#include <stdexcept>

using namespace zorvy;

class StringListTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sortedAddRefusesEqualIgnoringCase();
    void switchingSortingOffKeepsTheOrder();
    void switchingSortingOnSortsAndKeepsEveryEntry();
    void bulkAddMatchesAddingOneAtATime_data();
    void bulkAddMatchesAddingOneAtATime();
    void assignReplaces();
    void namesThatAreNotUtf8StayApart_data();
    void namesThatAreNotUtf8StayApart();
    void indexOutsideTheListThrows();
};

void StringListTest::sortedAddRefusesEqualIgnoringCase()
{
    StringList list;
    list.setSorted(true);
    // Trace: "C:\b.mp3" goes into the empty list at 0, then "C:\A.MP3" sorts before it and also
    // lands at 0.
    QCOMPARE(list.add(QStringLiteral("C:\\b.mp3")), 0);
    QCOMPARE(list.add(QStringLiteral("C:\\A.MP3")), 0);
    // The sorted list at this point is A.MP3, b.mp3.
    QCOMPARE(list.add(QStringLiteral("C:\\a.mp3")), 0); // refused, index of the one present
    // The drive letter differs in case too and is still compared ignoring case, so this entry
    // sorts after A and b, at 2.
    QCOMPARE(list.add(QStringLiteral("c:\\C.mp3")), 2);
    QCOMPARE(list.items(),
        (QStringList {QStringLiteral("C:\\A.MP3"), QStringLiteral("C:\\b.mp3"),
            QStringLiteral("c:\\C.mp3")}));
}

void StringListTest::switchingSortingOffKeepsTheOrder()
{
    StringList list;
    list.setSorted(true);
    list.add(QStringLiteral("b"));
    list.add(QStringLiteral("A"));
    list.setSorted(false);
    // The order built while sorted stays as it was when sorting is switched off.
    QCOMPARE(list.items(), (QStringList {QStringLiteral("A"), QStringLiteral("b")}));
    list.add(QStringLiteral("a")); // unsorted again: goes to the end, equal or not
    QCOMPARE(list.items(),
        (QStringList {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("a")}));
}

void StringListTest::switchingSortingOnSortsAndKeepsEveryEntry()
{
    StringList list;
    list.assign({QStringLiteral("c"), QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("a"),
        QStringLiteral("c")});
    // Unsorted assign kept all five entries, so switching sorting on must sort the two "c" and the
    // B/b pair without dropping them; equal entries stay in the order assigned here.
    list.setSorted(true);
    QCOMPARE(list.items(),
        (QStringList {QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b"),
            QStringLiteral("c"), QStringLiteral("c")}));
    // From now on an equal path is refused.
    list.add(QStringLiteral("A"));
    // "A" equals the "a" present, so add refuses it and the count stays 5.
    QCOMPARE(list.count(), 5);
}

void StringListTest::bulkAddMatchesAddingOneAtATime_data()
{
    QTest::addColumn<int>("present");
    QTest::addColumn<int>("added");
    // The rows vary both the size of the list already held and the size of the batch, so addMany
    // is compared with add for small and large batches on empty and filled lists.
    QTest::newRow("into an empty list") << 0 << 500;
    QTest::newRow("into a full list") << 300 << 500;
    QTest::newRow("few, one at a time") << 20 << 5;
}

void StringListTest::bulkAddMatchesAddingOneAtATime()
{
    QFETCH(int, present);
    QFETCH(int, added);

    // Paths drawn from a small pool in mixed case, so that many compare equal.
    QRandomGenerator random(7);
    auto path = [&random] {
        QString name = QStringLiteral("/Music/%1 - Song.mp3").arg(random.bounded(120));
        return random.bounded(2) ? name.toUpper() : name;
    };
    QStringList first;
    for (int i = 0; i < present; ++i)
        first.append(path());
    QStringList more;
    for (int i = 0; i < added; ++i)
        more.append(path());

    StringList bulk;
    bulk.setSorted(true);
    bulk.addMany(first);
    bulk.addMany(more);
    StringList single;
    single.setSorted(true);
    // The concatenation builds one temporary list in the same order the two addMany calls used, so
    // both lists see the same sequence.
    for (const QString &p : std::as_const(first) + more)
        single.add(p);
    QCOMPARE(bulk.items(), single.items());
    // A strictly negative comparison of each neighbour pair proves the list is ascending under its
    // own compare and that no equal entry got in.
    for (int i = 1; i < bulk.count(); ++i)
        QVERIFY(bulk.compare(bulk.at(i - 1), bulk.at(i)) < 0);
}

void StringListTest::assignReplaces()
{
    // Null strings are included: the unsorted list must keep both, and the sorted list must treat
    // them as equal.
    const QStringList lines {
        QStringLiteral("b"), QString(), QStringLiteral("B"), QStringLiteral("a"), QString()};
    StringList list;
    list.add(QStringLiteral("old"));
    list.assign(lines);
    QCOMPARE(list.items(), lines);
    StringList sorted;
    sorted.setSorted(true);
    sorted.assign(lines);
    // Sorted assign refuses the second null string and "B" as equal to entries present; the empty
    // string sorts before the letters.
    QCOMPARE(sorted.items(), (QStringList {QString(), QStringLiteral("a"), QStringLiteral("b")}));
}

void StringListTest::namesThatAreNotUtf8StayApart_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("German") << QStringLiteral("de_DE");
}

// Names that differ only in bytes that are not UTF-8 are different files: neither adding one
// at a time nor sorting many at once may refuse one as equal to another.
void StringListTest::namesThatAreNotUtf8StayApart()
{
    QFETCH(QString, locale);
    const QLocale saved;
    // Both lists are created while the row's locale is the default, and the previous default is
    // put back straight after so the rest of the test and later tests run under it.
    QLocale::setDefault(QLocale(locale));
    StringList single;
    StringList bulk;
    QLocale::setDefault(saved);

    // Of these nine paths, the third is a case variant of the first and the seventh is the first
    // again, which is why the count expected below is 7.
    const QStringList paths {pathFromBytes("/m/caf\xe9.mp3"), pathFromBytes("/m/caf\xe8.mp3"),
        pathFromBytes("/m/CAF\xe9.MP3"), QStringLiteral("/m/caf\uFFFD.mp3"),
        QStringLiteral("/m/caf\u00e9.mp3"), pathFromBytes("/m/caf\xe9\xe9.mp3"),
        pathFromBytes("/m/caf\xe9.mp3"), QStringLiteral("/m/a.mp3"), QStringLiteral("/m/z.mp3")};
    single.setSorted(true);
    for (const QString &path : paths)
        single.add(path);
    bulk.setSorted(true);
    bulk.addMany(paths);

    QCOMPARE(bulk.items(), single.items());
    // Only the same bytes, or a case variant of them, are refused.
    QCOMPARE(single.count(), 7);
    // Every path but the case variant must be present; the repeated first path is the same string,
    // so contains finds it.
    for (const QString &path : paths)
        QVERIFY(single.items().contains(path) || path == pathFromBytes("/m/CAF\xe9.MP3"));
    for (int i = 1; i < single.count(); ++i)
        QVERIFY(single.compare(single.at(i - 1), single.at(i)) < 0);
}

void StringListTest::indexOutsideTheListThrows()
{
    StringList list;
    list.add(QStringLiteral("a"));
    QCOMPARE(list.at(0), QStringLiteral("a"));
    // Both one past the end and a negative index must throw, and the message carries the index as
    // given.
    for (int index : {1, -1}) {
        try {
            list.at(index);
            QFAIL("no exception");
        } catch (const std::out_of_range &error) {
            QCOMPARE(QString::fromUtf8(error.what()),
                QStringLiteral("List index out of bounds (%1)").arg(index));
        }
    }
    // A failed removeAt must throw and leave the list as it was.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.removeAt(3));
    QCOMPARE(list.count(), 1);
}

QTEST_GUILESS_MAIN(StringListTest)
#include "StringListTest.moc"
