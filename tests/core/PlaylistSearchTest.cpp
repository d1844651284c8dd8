/*
 * Checks PlaylistSearch and foldForSearch, which match a typed query against what a playlist row
 * shows: the file name without folder or extension, plus the tag title and artist where these are
 * known. Folding lowers case and strips accents, so typed text and stored text compare alike. A
 * query splits at blanks into words, and an entry matches only when every word is found inside a
 * single field. The last two tests feed the module's knownTags into a search, showing that tags
 * become known when a song is opened and are dropped with their last entry.
 */
#include "core/PlaylistSearch.h"
#include "support/PlayerFixture.h"

#include <QTest>

using namespace zorvy;

namespace {

using Matches = std::vector<int>;

// Folders and extensions are not part of what a row shows, so they never match; entry 3 is
// known by its tags as well.
const QStringList Paths {
    QStringLiteral("/music/Beyonc\u00e9/Halo.mp3"),
    QStringLiteral("/music/Sigur R\u00f3s - Hopp\u00edpolla.mp3"),
    QStringLiteral("/music/MOT\u00d6RHEAD - Ace of Spades.MP3"),
    QStringLiteral("C:\\Music\\Track 01.mp3"),
    QStringLiteral("/music/\u00c6on - \u03a9mega.mp3"),
    QStringLiteral("/music/Ace - Ace.mp3"),
};

// Only entry 3 has tags, and its artist carries an accent. A query "beyonce" therefore reaches
// entry 3, while entry 0, whose accent sits only in its folder, stays out.
QHash<QString, EntryTags> knownTags()
{
    return {{Paths.at(3), {QStringLiteral("Crazy in Love"), QStringLiteral("Beyonc\u00e9")}}};
}

} // namespace

// Registers the vector type so that addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Matches)

class PlaylistSearchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");

        QTest::newRow("plain") << "Ace Of SPADES"
                               << "ace of spades";
        QTest::newRow("precomposed accents") << "Beyonc\u00e9 MOT\u00d6RHEAD"
                                             << "beyonce motorhead";
        QTest::newRow("combining marks") << "Beyonce\u0301 O\u0308"
                                         << "beyonce o";
        QTest::newRow("capital I with dot") << "\u0130stanbul"
                                            << "istanbul";
        // Greek capitals are lowered, and both the capital sigma and the final sigma end as the
        // ordinary small sigma.
        QTest::newRow("Greek capitals and final sigma") << "\u03a9MEGA \u039f\u03a3 \u03bf\u03c2"
                                                        << "\u03c9mega \u03bf\u03c3 \u03bf\u03c3";
        QTest::newRow("letters that do not decompose") << "\u00c6\u00d8"
                                                       << "\u00e6\u00f8";
        QTest::newRow("outside the basic plane") << "\U0001D400\U00010400"
                                                 << "\U0001D400\U00010428";
    }
    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(foldForSearch(text), folded);
    }

    void queries_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<Matches>("expected");

        // A query with no words matches every entry, in list order.
        QTest::newRow("empty: everything") << "" << Matches {0, 1, 2, 3, 4, 5};
        QTest::newRow("blanks only: everything") << " \t " << Matches {0, 1, 2, 3, 4, 5};
        QTest::newRow("one word") << "halo" << Matches {0};
        QTest::newRow("case") << "hALo" << Matches {0};
        QTest::newRow("accent typed, none in the name") << "h\u00c1lo" << Matches {0};
        QTest::newRow("accent in the name, none typed") << "motorhead" << Matches {2};
        QTest::newRow("several words") << "sigur ros" << Matches {1};
        QTest::newRow("words in any order, extra blanks") << "  hoppipolla   SIGUR " << Matches {1};
        // Words match as substrings, so "ace" is found in "Ace of Spades" and in "Ace - Ace".
        QTest::newRow("part of a word") << "ace" << Matches {2, 5};
        QTest::newRow("every word must match") << "ace spades" << Matches {2};
        // Repeating a word adds no requirement, so the same two entries match.
        QTest::newRow("a word twice") << "ace ace" << Matches {2, 5};
        QTest::newRow("Greek, case folded") << "\u03c9MEGA" << Matches {4};
        QTest::newRow("tag title only") << "crazy love" << Matches {3};
        QTest::newRow("tag artist; the folder does not count") << "beyonce" << Matches {3};
        QTest::newRow("name, title and artist together")
            << "track love beyonc\u00e9" << Matches {3};
        // Fields are searched apart, so the end of the name joined to the start of the title does
        // not match.
        QTest::newRow("no word runs from one field into the next") << "01crazy" << Matches {};
        QTest::newRow("no match") << "zeppelin" << Matches {};
        QTest::newRow("one word of two unmatched") << "halo zeppelin" << Matches {};
        QTest::newRow("the extension is not shown") << "mp3" << Matches {};
        QTest::newRow("the folder is not shown") << "music" << Matches {};
    }
    // Each row builds a new search, so a result never depends on earlier queries.
    void queries()
    {
        QFETCH(QString, query);
        QFETCH(Matches, expected);
        PlaylistSearch search(Paths, knownTags());
        QCOMPARE(search.find(query), expected);
    }

    // Keystrokes, backspaces and edits in the middle: each answer is what a fresh search gives.
    void typingAnswersAsAFreshSearch()
    {
        // The queries grow, shrink and change in the middle. Any reuse of an earlier result inside
        // "typing" that differs from a fresh search shows up as a mismatch.
        const QStringList typed {"a", "ac", "ace", "ace ", "ace s", "ace ", "ace", "c", "cr",
            "crazy", "crazy x", "crazy", "", "o", "o s", "so s", "sigur"};
        PlaylistSearch typing(Paths, knownTags());
        for (const QString &query : typed) {
            PlaylistSearch fresh(Paths, knownTags());
            QCOMPARE(typing.find(query), fresh.find(query));
        }
    }

    // The tags of a song the player opened join its entry's text.
    void tagsOfAnOpenedSongAreSearched()
    {
        ControllerFixture f;
        const QString song = f.makeFile(
            QStringLiteral("Track 07.mp3"), PlayerFixture::id3v1("Crazy in Love", "Beyonce"));
        f.state.PlaylistFiles.assign({f.makeFile(QStringLiteral("Other.mp3")), song});

        // Before the song is opened its tags are unknown, and its name "Track 07" holds no
        // "crazy".
        QCOMPARE(PlaylistSearch(f.state.PlaylistFiles.items(), f.module.knownTags()).find(u"crazy"),
            Matches {});
        f.module.PlayEntry(1, 1, 1);
        f.module.PlayEntry(1, 0, 1);
        QCOMPARE(PlaylistSearch(f.state.PlaylistFiles.items(), f.module.knownTags()).find(u"crazy"),
            Matches {1});
    }

    // What is known of a song's tags goes with its last entry, removed or replaced by a list
    // read in.
    void tagsGoWithTheirLastEntry()
    {
        ControllerFixture f;
        const QString first
            = f.makeFile(QStringLiteral("First.mp3"), PlayerFixture::id3v1("First", "One"));
        const QString twice
            = f.makeFile(QStringLiteral("Twice.mp3"), PlayerFixture::id3v1("Twice", "Two"));
        f.state.PlaylistFiles.assign({first, twice, twice});
        f.module.PlayEntry(1, 0, 1);
        f.module.PlayEntry(1, 1, 1);
        // Both files were opened, so two paths have tags, even though "twice" stands in two
        // entries.
        QCOMPARE(f.module.knownTags().size(), 2);

        // Removing one of the two "twice" entries keeps its tags; removing the other drops them,
        // while "first" keeps its own.
        f.state.PlaylistSelection[0] = 2;
        f.module.removeSelectedEntries();
        QVERIFY(f.module.knownTags().contains(twice));
        f.state.PlaylistSelection[0] = 1;
        f.module.removeSelectedEntries();
        QVERIFY(!f.module.knownTags().contains(twice));
        QVERIFY(f.module.knownTags().contains(first));

        const QString other = f.makeFile(QStringLiteral("Other.mp3"));
        const QString list = f.dir.filePath(QStringLiteral("list.m3u"));
        QVERIFY(test::writeFile(list, other.toUtf8()));
        // Loading a list that replaces every entry leaves no known tags.
        f.module.LoadPlaylist(false, list);
        QCOMPARE(f.state.PlaylistFiles.items(), QStringList {other});
        QVERIFY(f.module.knownTags().isEmpty());
    }
};

QTEST_GUILESS_MAIN(PlaylistSearchTest)
#include "PlaylistSearchTest.moc"
