/*
 * Tests the settings store and its loader against real files, each test in its own new temporary
 * folder where the settings file does not exist yet. The areas covered are number and flag
 * parsing, defaults from a missing or corrupt file, a round trip for every table row, and the
 * exact text the run state is saved as. Failed writes must throw, leave the old file byte for byte
 * and leave no temporary behind. Start-up must remove what killed saves left. FileSizeLimit stands
 * in for a full disk and OrdinaryUser for a non-root run, each only while it lives.
 */
#include "core/Settings.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "support/FileContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <optional>
#include <stdexcept>

#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

using namespace zorvy;

namespace {

// Wraps the shared helper in QVERIFY so a failed write fails the current test; the check returns
// only from this void helper, so the calling test runs on after recording the failure.
void writeFile(const QString &fileName, const QByteArray &data)
{
    QVERIFY(test::writeFile(fileName, data));
}

using test::readFile;

// Limits the size of files this process may write; permission bits do not stop root.
class FileSizeLimit
{
public:
    // Saves the old limit and SIGXFSZ handler first, then lowers only the soft limit, so the
    // destructor can put back exactly what was there. With SIGXFSZ ignored, a write past the limit
    // fails with an error instead of ending the process, and the store then sees it as a failed
    // write.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the handler; left in place, the limit would make every later write
    // over the given size fail in the remaining tests.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // Both the template for the new limit and the value put back on destruction.
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

// Runs as an ordinary user while it lives, so that permission bits apply; they do not stop
// root.
class OrdinaryUser
{
public:
    // Changes the effective user only when running as root; otherwise there is nothing to drop and
    // ok() is true at once. If seteuid fails, ok() is false and the caller skips.
    OrdinaryUser()
        : m_wasRoot(geteuid() == 0)
    {
        m_ok = !m_wasRoot || seteuid(65534) == 0;
    }
    // Returns to root only if it left root successfully; if it cannot return, the whole run is
    // stopped with qFatal rather than going on as the other user.
    ~OrdinaryUser()
    {
        if (m_wasRoot && m_ok && seteuid(0) != 0)
            qFatal("cannot become root again");
    }
    bool ok() const { return m_ok; }

private:
    bool m_wasRoot;
    bool m_ok;
};

// Section names as written in the file. numberRules shows that lookup ignores the case of sections
// and keys.
const QString General = QStringLiteral("GENERAL");
const QString Playlist = QStringLiteral("PLAYLIST");
const QString Equalizer = QStringLiteral("EQUALIZER");
const QString Skins = QStringLiteral("SKINS");

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void numberRules_data();
    void numberRules();
    void defaultsWithoutFile();
    void everySettingRoundTrips();
    void runStateWrittenInOrder();
    void stringsAsStored();
    void everyRowReadsBackWhatIsStored();
    void replayGain_data();
    void replayGain();
    void scale();
    void failedWrite_data();
    void failedWrite();
    void corruptFileGivesDefaults();
    void defaultFileName();
    void lockedFolder_data();
    void lockedFolder();
    void farPositionStaysWithinReach();
    void skinsBesideOrInstalled_data();
    void skinsBesideOrInstalled();
    void staleSavesGo_data();
    void staleSavesGo();

private:
    // Replaced in each init; destroying the previous QTemporaryDir removes the last test's folder
    // and everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies in a Zorvy subfolder that no test finds already made, so missing-folder handling is
    // part of each write.
    QString m_fileName;
};

void TestSettings::init()
{
    // Fresh folder and path for every test function and every data row.
    m_dir = std::make_unique<QTemporaryDir>();
    m_fileName = m_dir->filePath(QStringLiteral("Zorvy/Zorvy.conf"));
}

// What ReadInteger with default 7 and ReadBool with default true give for each stored text. A 0x
// or 0X prefix takes hex digits in either case, so "0x1E" and "0X1e" are 30. "$1E", a bare "0x",
// "-0x5", "abc", empty text and 4294967296 (one past the unsigned 32-bit range) all give the
// default. A flag is false only for a number equal to 0, as in "0" and "0x0".
void TestSettings::numberRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("integer"); // the default is 7
    QTest::addColumn<bool>("flag"); // the default is true
    QTest::newRow("0x1E") << "0x1E" << 30 << true;
    QTest::newRow("0X1e") << "0X1e" << 30 << true;
    QTest::newRow("$1E is no number here") << "$1E" << 7 << true;
    QTest::newRow("0x alone") << "0x" << 7 << true;
    QTest::newRow("0x0") << "0x0" << 0 << false;
    QTest::newRow("-5") << "-5" << -5 << true;
    QTest::newRow("-0x5") << "-0x5" << 7 << true;
    QTest::newRow("abc") << "abc" << 7 << true;
    QTest::newRow("0x64") << "0x64" << 100 << true;
    QTest::newRow("empty") << "" << 7 << true;
    QTest::newRow("2") << "2" << 2 << true;
    QTest::newRow("0") << "0" << 0 << false;
    QTest::newRow("too large") << "4294967296" << 7 << true;
}

// The third check reads the same text with default false. Text that is not a number then gives
// false, so "abc" yields true with default true but false here. Any number other than 0 still
// gives true. The expected value flag && integer != 7 relies on no row storing 7 itself.
void TestSettings::numberRules()
{
    QFETCH(QString, text);
    QFETCH(int, integer);
    QFETCH(bool, flag);
    SettingsStore store(m_fileName);
    store.WriteString(General, QStringLiteral("PosLeft"), text);
    QCOMPARE(store.ReadInteger(General, QStringLiteral("PosLeft"), 7), integer);
    // Lower-case section and key on purpose: they must find the upper-case names written above.
    QCOMPARE(store.ReadBool(QStringLiteral("general"), QStringLiteral("posleft"), true), flag);
    QCOMPARE(store.ReadBool(General, QStringLiteral("PosLeft"), false), flag && integer != 7);
}

// Each field is first set to the opposite of its default, so the checks prove LoadSettings writes
// every field when the file is missing, rather than leaving it alone.
void TestSettings::defaultsWithoutFile()
{
    SharedState state;
    state.UseMP3Directory = state.UseTimer = state.PlaylistDocked = state.EqualizerDocked = true;
    state.EqDisableButtonUp = state.AssociateFileTypes = state.AlwaysOnTop = true;
    state.ExtLoad = state.SortButtonUp = state.UseSkins = false;
    state.MP3Directory = state.Timer = state.SkinName = QStringLiteral("x");
    state.PlaylistFiles.setSorted(true);

    QPoint position;
    // The window position comes back only through this callback, not in the state.
    LoadSettings(
        state, SettingsStore(m_fileName), [&](QPoint p) { position = p; },
        QStringLiteral("/opt/z/"));

    QVERIFY(!state.UseMP3Directory && !state.UseTimer && !state.PlaylistDocked);
    QVERIFY(!state.EqualizerDocked && !state.EqDisableButtonUp && !state.AssociateFileTypes);
    QVERIFY(!state.AlwaysOnTop);
    QVERIFY(state.ExtLoad && state.SortButtonUp && state.UseSkins);
    QCOMPARE(state.MP3Directory, QString());
    QCOMPARE(state.Timer, QString());
    QCOMPARE(state.SkinName, QStringLiteral("Zorvy"));
    // The program folder is given with a trailing slash here and without one in
    // everySettingRoundTrips; both give a single slash before "Skins".
    QCOMPARE(state.SkinFolder, QStringLiteral("/opt/z/Skins/Zorvy"));
    QCOMPARE(position, QPoint(200, 200));
    // SortButtonUp true means an unsorted playlist, so the sorted flag set above must be cleared.
    QVERIFY(!state.PlaylistFiles.sorted());
    QVERIFY(!QFile::exists(m_fileName)); // reading creates nothing
}

// Writes every key with the opposite of its default, then checks that a load takes each one.
// PosLeft is stored as hex text "0x64" and must come back as 100, while PosTop is stored as the
// negative integer -12 and must come back unchanged.
void TestSettings::everySettingRoundTrips()
{
    SettingsStore store(m_fileName);
    store.WriteBool(Playlist, QStringLiteral("UseMP3Directory"), true);
    store.WriteString(Playlist, QStringLiteral("MP3Directory"), QStringLiteral("/music"));
    store.WriteBool(General, QStringLiteral("UseTimer"), true);
    store.WriteString(General, QStringLiteral("Timer"), QStringLiteral("07:30"));
    store.WriteBool(Playlist, QStringLiteral("Docked"), true);
    store.WriteBool(Equalizer, QStringLiteral("Docked"), true);
    store.WriteBool(Equalizer, QStringLiteral("Disabled"), true);
    store.WriteBool(Playlist, QStringLiteral("ExtLoad"), false);
    store.WriteBool(Playlist, QStringLiteral("Sorted"), false);
    store.WriteBool(General, QStringLiteral("AssociateFileTypes"), true);
    store.WriteBool(General, QStringLiteral("AlwaysOnTop"), true);
    store.WriteBool(Skins, QStringLiteral("UseSkins"), false);
    store.WriteString(Skins, QStringLiteral("Directory"), QStringLiteral("Dark"));
    store.WriteString(General, QStringLiteral("PosLeft"), QStringLiteral("0x64"));
    store.WriteInteger(General, QStringLiteral("PosTop"), -12);

    SharedState state;
    QPoint position;
    LoadSettings(
        state, SettingsStore(m_fileName), [&](QPoint p) { position = p; },
        QStringLiteral("/opt/z"));
    QVERIFY(state.UseMP3Directory && state.UseTimer && state.PlaylistDocked);
    QVERIFY(state.EqualizerDocked && state.EqDisableButtonUp && state.AssociateFileTypes);
    QVERIFY(state.AlwaysOnTop);
    QVERIFY(!state.ExtLoad && !state.SortButtonUp && !state.UseSkins);
    QCOMPARE(state.MP3Directory, QStringLiteral("/music"));
    QCOMPARE(state.Timer, QStringLiteral("07:30"));
    QCOMPARE(state.SkinFolder, QStringLiteral("/opt/z/Skins/Dark"));
    QCOMPARE(position, QPoint(100, -12));
    // The stored Sorted value feeds SortButtonUp, and the playlist's sorted flag is its opposite.
    QVERIFY(state.PlaylistFiles.sorted()); // Sorted "0": a sorted playlist

    // Written the way they are stored: "0"/"1" and decimal text.
    QCOMPARE(store.ReadString(Playlist, QStringLiteral("ExtLoad"), QString()), QStringLiteral("0"));
    // WriteBool stores "1" for true, as ExtLoad's "0" above shows for false.
    QCOMPARE(store.ReadString(General, QStringLiteral("UseTimer"), QString()), QStringLiteral("1"));
    // WriteInteger stores plain decimal text, with a minus sign for negative values.
    QCOMPARE(store.ReadString(General, QStringLiteral("PosTop"), QString()), QStringLiteral("-12"));
}

// saveRunState writes exactly these keys, in this order, into the sections GENERAL, PLAYLIST,
// EQUALIZER and REPLAYGAIN. Fields left at the fresh state's values give RepeatMode=0, Scale=0,
// EQUALIZER Open=0 and Mode=Off. SortButtonUp false is stored as Sorted=0, and EqDisableButtonUp
// true as Disabled=1.
void TestSettings::runStateWrittenInOrder()
{
    SharedState state;
    state.ShuffleMode = true;
    state.PlaylistShown = true;
    state.SortButtonUp = false;
    state.EqDisableButtonUp = true;
    SettingsStore store(m_fileName);
    // Compared byte for byte, so the file has no blank lines, no spaces around '=' and a newline
    // after every line.
    saveRunState(store, state, QPoint(31, 42));
    QCOMPARE(readFile(m_fileName),
        QByteArray("[GENERAL]\nShuffleMode=1\nRepeatMode=0\nPosLeft=31\nPosTop=42\nScale=0\n"
                   "[PLAYLIST]\nOpen=1\nSorted=0\n[EQUALIZER]\nDisabled=1\nOpen=0\n"
                   "[REPLAYGAIN]\nMode=Off\n"));

    SharedState next;
    // Read back into a fresh state, so the true ShuffleMode can only have come from the file.
    readShuffleRepeat(store, next);
    QVERIFY(next.ShuffleMode && !next.RepeatMode);
    OpenWindows open = readOpenWindows(store);
    QVERIFY(open.playlist && !open.equalizer);

    // A later close changes its values in place and keeps everything else.
    store.WriteString(Skins, QStringLiteral("Directory"), QStringLiteral("Dark"));
    state.RepeatMode = true;
    state.PlaylistShown = false;
    state.EqualizerShown = true;
    saveRunState(store, state, QPoint(1, 2));
    readShuffleRepeat(store, next);
    QVERIFY(next.ShuffleMode && next.RepeatMode);
    open = readOpenWindows(store);
    QVERIFY(!open.playlist && open.equalizer);
    QCOMPARE(
        store.ReadString(Skins, QStringLiteral("Directory"), QString()), QStringLiteral("Dark"));
    // The second save overwrote PosLeft, 31 before, with the new position.
    QCOMPARE(store.ReadInteger(General, QStringLiteral("PosLeft"), 0), 1);
}

// Leading and trailing spaces, backslashes, commas, semicolons, '=', brackets, quotes and
// non-ASCII letters must come back exactly. The value is read through a second store on the same
// file, so nothing may be trimmed, quoted or escaped away on either side.
void TestSettings::stringsAsStored()
{
    const QString value = QStringLiteral("  C:\\Music\\a, b; c = d [e] \"f\" ünï ");
    SettingsStore store(m_fileName);
    store.WriteString(Playlist, QStringLiteral("MP3Directory"), value);
    QCOMPARE(
        SettingsStore(m_fileName).ReadString(Playlist, QStringLiteral("MP3Directory"), QString()),
        value);
    // A key that was never written gives the default passed in.
    QCOMPARE(store.ReadString(Playlist, QStringLiteral("Missing"), QStringLiteral("def")),
        QStringLiteral("def"));
}

// Each row is one way a write fails, with the text its std::runtime_error must carry. A file where
// the Zorvy folder belongs stops the section from being written, and the message names the
// section. A folder where the file belongs, a full disk, and a value containing a line break that
// would start a new section all give messages naming the key.
void TestSettings::failedWrite_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("message");
    QTest::newRow("folder is a file") << "folder is a file"
                                      << "Failed to create key GENERAL";
    QTest::newRow("folder in place of the file") << "folder in place of the file"
                                                 << "Failed to set data for 'PosLeft'";
    QTest::newRow("disk full") << "disk full"
                               << "Failed to set data for 'PosLeft'";
    QTest::newRow("line break") << "line break"
                                << "Failed to set data for 'MP3Directory'";
}

// Every row starts from a known old content where a file can exist. The write must throw, the old
// bytes must stay, and the folder must hold no extra file afterwards.
void TestSettings::failedWrite()
{
    QFETCH(QString, how);
    QFETCH(QString, message);
    const QByteArray old = "[GENERAL]\nPosLeft=5\nPosTop=6\n[SKINS]\nDirectory=Old skin\n";
    // The file whose bytes must survive: the settings file, or for the first row the file sitting
    // where its folder should be.
    QString victim = m_fileName;
    if (how == "folder is a file") {
        victim = m_dir->filePath(QStringLiteral("Zorvy"));
        writeFile(victim, old);
    } else if (how == "folder in place of the file") {
        QVERIFY(QDir().mkpath(m_fileName));
    } else {
        QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("Zorvy"))));
        writeFile(m_fileName, old);
    }

    SettingsStore store(m_fileName);
    QString thrown;
    try {
        if (how == "disk full") {
            // Eight bytes is less than the new content needs ("[GENERAL]\n" alone is ten), so
            // writing the replacement must fail. If the write throws, the limit is lifted during
            // unwinding, before the catch and the checks below run.
            FileSizeLimit limit(8);
            // Two values written in one call, so a write cut short by the limit could leave part
            // of them on disk if the file were written in place.
            store.writeValues({{General, QStringLiteral("PosLeft"), QStringLiteral("7")},
                {General, QStringLiteral("PosTop"), QStringLiteral("8")}});
        } else if (how == "line break") {
            // The value holds a newline followed by a section header and a key line, text that
            // would become separate entries if stored as it is.
            store.WriteString(Playlist, QStringLiteral("MP3Directory"),
                QStringLiteral("/a\n[GENERAL]\nPosLeft=1"));
        } else {
            store.WriteInteger(General, QStringLiteral("PosLeft"), 7);
        }
    } catch (const std::runtime_error &error) {
        thrown = QString::fromUtf8(error.what());
    }
    QCOMPARE(thrown, message);
    if (how == "folder in place of the file")
        QVERIFY(QFileInfo(m_fileName).isDir());
    else
        QCOMPARE(readFile(victim), old);
    // Hidden files count too: only the victim itself may be there, or nothing when the settings
    // path is a folder, so any leftover temporary of the failed replacement would raise the count.
    QCOMPARE(QDir(QFileInfo(victim).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
        how == "folder in place of the file" ? 0 : 1); // no temporary file left behind
}

// A file of 4096 bytes of a fixed pattern, ending with an unclosed section header, a key without
// '=' and a line starting with '='. Loading must give the defaults, and a later write to the same
// file must still work and read back.
void TestSettings::corruptFileGivesDefaults()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_fileName).absolutePath()));
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 131 + 7) % 256);
    garbage += "\n[GENERAL\nPosLeft\n=5\n";
    writeFile(m_fileName, garbage);

    SharedState state;
    QPoint position;
    LoadSettings(
        state, SettingsStore(m_fileName), [&](QPoint p) { position = p; }, QStringLiteral("/p"));
    QCOMPARE(position, QPoint(200, 200));
    QVERIFY(state.SortButtonUp && state.ExtLoad);
    QCOMPARE(state.SkinName, QStringLiteral("Zorvy"));

    SettingsStore store(m_fileName);
    store.WriteInteger(General, QStringLiteral("PosLeft"), 9);
    QCOMPARE(store.ReadInteger(General, QStringLiteral("PosLeft"), 200), 9);
}

// An absolute XDG_CONFIG_HOME is used as the config folder; a relative one is passed over just as
// if it were unset, giving ~/.config. The old value is put back only if one was set, so an unset
// variable stays unset.
void TestSettings::defaultFileName()
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    QCOMPARE(SettingsStore::defaultFileName(), QStringLiteral("/tmp/cfg/Zorvy/Zorvy.conf"));
    qputenv("XDG_CONFIG_HOME", "relative/cfg");
    QCOMPARE(
        SettingsStore::defaultFileName(), QString(QDir::homePath() + u"/.config/Zorvy/Zorvy.conf"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(
        SettingsStore::defaultFileName(), QString(QDir::homePath() + u"/.config/Zorvy/Zorvy.conf"));
    if (!saved.isNull())
        qputenv("XDG_CONFIG_HOME", saved);
}

// In every row the folder itself is made read-only, so no temporary can be created beside the
// file. The write must fail even where the file alone could be written in place.
void TestSettings::lockedFolder_data()
{
    QTest::addColumn<bool>("fileWritable");
    QTest::addColumn<bool>("diskFull");
    // Writing in place could leave a cut file behind (a kill, a full disk): the stored file
    // stays as it is whenever it cannot be replaced whole.
    QTest::newRow("writable file stays") << true << false;
    QTest::newRow("writable file, disk full, stays") << true << true;
    QTest::newRow("locked file stays") << false << false;
}

// Permission bits give group and others read and traverse rights because, when run as root,
// OrdinaryUser acts as a user other than the owner. The write bits for others let that user write
// the file itself in the writable rows.
void TestSettings::lockedFolder()
{
    QFETCH(bool, fileWritable);
    QFETCH(bool, diskFull);
    const QString folder = QFileInfo(m_fileName).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    const QByteArray old = "[GENERAL]\nPosLeft=5\n; mine\n[SKINS]\nDirectory=Old skin\n";
    writeFile(m_fileName, old);
    const auto readable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto traversable = readable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    // The temporary root keeps owner write so QTemporaryDir can still remove the tree at the end
    // of the test.
    QVERIFY(QFile::setPermissions(m_dir->path(), traversable | QFile::WriteOwner));
    QVERIFY(QFile::setPermissions(folder, traversable));
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(m_fileName, fileWritable ? readable | writable : readable));

    QString thrown;
    {
        // The user switch and the size limit last only for this block, so permissions are restored
        // and the file read with normal rights.
        OrdinaryUser user;
        if (!user.ok())
            QSKIP("cannot drop root's powers here");
        SettingsStore store(m_fileName);
        // Made only in the disk-full row; declared after the user, so it is destroyed before the
        // user object returns to root.
        std::optional<FileSizeLimit> limit;
        if (diskFull)
            limit.emplace(8);
        try {
            store.WriteInteger(General, QStringLiteral("PosLeft"), 7);
        } catch (const std::runtime_error &error) {
            thrown = QString::fromUtf8(error.what());
        }
    }
    // Gives the owner write on the folder again so the temporary tree can be removed; without it,
    // clean-up of the locked folder would fail.
    QVERIFY(QFile::setPermissions(folder, traversable | QFile::WriteOwner));
    QCOMPARE(thrown, QStringLiteral("Failed to set data for 'PosLeft'"));
    QCOMPARE(readFile(m_fileName), old);
    // Only the settings file remains: no temporary from the refused replacement.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The int extremes are stored, and the loaded position is clamped to plus or minus 1 << 20, which
// is 1048576.
void TestSettings::farPositionStaysWithinReach()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_fileName).absolutePath()));
    writeFile(m_fileName, "[GENERAL]\nPosLeft=2147483647\nPosTop=-2147483648\n");
    SharedState state;
    QPoint position;
    LoadSettings(
        state, SettingsStore(m_fileName), [&](QPoint p) { position = p; }, QStringLiteral("/p"));
    QCOMPARE(position, QPoint(1 << 20, -(1 << 20)));
}

// The program folder is root/bin. Skins are looked for beside it first and then in share/zorvy
// under its parent. When neither exists, the folder beside the program is named.
void TestSettings::skinsBesideOrInstalled_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("found");
    QTest::newRow("build tree") << QStringList {"bin/Skins"} << QStringLiteral("bin/Skins");
    QTest::newRow("installed") << QStringList {"share/zorvy/Skins"}
                               << QStringLiteral("share/zorvy/Skins");
    QTest::newRow("both: beside the program first")
        << QStringList {"bin/Skins", "share/zorvy/Skins"} << QStringLiteral("bin/Skins");
    // The missing-skin message then names the usual place.
    QTest::newRow("neither") << QStringList {} << QStringLiteral("bin/Skins");
}

// Each listed place gets a Zorvy subfolder, the default skin name, so the lookup finds the skin
// there.
void TestSettings::skinsBesideOrInstalled()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, found);
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    for (const QString &folder : folders)
        QVERIFY(QDir(root.path()).mkpath(folder + QStringLiteral("/Zorvy")));
    SharedState state;
    // No position callback and no trailing slash on the program folder.
    LoadSettings(state, SettingsStore(m_fileName), {}, root.filePath(QStringLiteral("bin")));
    QCOMPARE(state.SkinFolder, root.filePath(found + QStringLiteral("/Zorvy")));
}

// Every value of the table: its default is the fresh state's, and a value stored in the file
// is what a load at the start (or, for the dialog's values, any load) puts into its field.
void TestSettings::everyRowReadsBackWhatIsStored()
{
    // Default-constructed, so each row's defaultText must match the field's fresh value as
    // settingText renders it.
    const SharedState fresh;
    std::vector<SettingsStore::Value> values;
    QStringList stored;
    for (const SettingRow &row : settingsTable()) {
        // Rows holding a WindowEdge are passed over here and in the second loop, which keeps the
        // two loops' indexes into stored aligned.
        if (std::holds_alternative<WindowEdge>(row.field))
            continue;
        QCOMPARE(settingText(row, fresh), QLatin1String(row.defaultText));
        const QString def = QLatin1String(row.defaultText);
        // Picks stored text that differs from the default: a "1" default gets "0", a "0" default
        // gets "1", and any other gets "Track". Double fields get "-2.5" instead, which lies
        // within the plus or minus 15 that replayGain shows being clamped to.
        QString text = def == QLatin1String("1") ? QStringLiteral("0")
            : def == QLatin1String("0")          ? QStringLiteral("1")
                                                 : QStringLiteral("Track");
        if (std::holds_alternative<double SharedState::*>(row.field))
            text = QStringLiteral("-2.5");
        values.push_back({QLatin1String(row.section), QLatin1String(row.key), text});
        stored << text;
    }
    // Every chosen value goes into the file in a single writeValues call.
    SettingsStore(m_fileName).writeValues(values);

    SharedState atStart;
    // A start-up load reads shuffle and repeat separately, so both calls together make up what a
    // start reads.
    LoadSettings(atStart, SettingsStore(m_fileName), {});
    readShuffleRepeat(SettingsStore(m_fileName), atStart);
    SharedState inDialog;
    // A dialog load: only rows read on every load take the stored text, and every other field must
    // keep its fresh value.
    LoadSettings(inDialog, SettingsStore(m_fileName), {}, QString(), LoadScope::Dialog);
    int i = 0;
    for (const SettingRow &row : settingsTable()) {
        if (std::holds_alternative<WindowEdge>(row.field))
            continue;
        // The index moves for every row that got a value, before the Restore rows are skipped, so
        // it stays in step with stored.
        const QString text = stored.at(i++);
        const QByteArray what = QByteArray(row.section) + "/" + row.key;
        if (row.read == SettingRead::Restore)
            continue; // read into OpenWindows, below
        QVERIFY2(settingText(row, atStart) == text, what);
        const QString dialog = row.read == SettingRead::EveryLoad ? text : settingText(row, fresh);
        QVERIFY2(settingText(row, inDialog) == dialog, what);
    }
    // Both Open rows default to "0", so they were stored as "1" and must read as open.
    const OpenWindows open = readOpenWindows(SettingsStore(m_fileName));
    QVERIFY(open.playlist && open.equalizer);
}

// The mode is read in any case, so "auto" is taken. Preamp and fallback gain are clamped to plus
// or minus 15: 40 gives 15 and -99 gives -15. An unknown mode, text that is not a number, or an
// empty value gives the defaults Off, 0 and 0.
void TestSettings::replayGain_data()
{
    QTest::addColumn<QByteArray>("section");
    QTest::addColumn<ReplayGainMode>("mode");
    QTest::addColumn<double>("preamp");
    QTest::addColumn<bool>("preventClipping");
    QTest::addColumn<double>("fallback");

    QTest::newRow("nothing stored") << QByteArray() << ReplayGainMode::Off << 0.0 << true << 0.0;
    QTest::newRow("as written") << QByteArray(
        "Mode=Album\nPreamp=-3.5\nPreventClipping=0\nFallbackGain=6")
                                << ReplayGainMode::Album << -3.5 << false << 6.0;
    QTest::newRow("any case, ends of the range")
        << QByteArray("Mode=auto\nPreamp=40\nFallbackGain=-99") << ReplayGainMode::Auto << 15.0
        << true << -15.0;
    QTest::newRow("no number, no mode") << QByteArray("Mode=Loud\nPreamp=x\nFallbackGain=")
                                        << ReplayGainMode::Off << 0.0 << true << 0.0;
}

// The section is written by hand, so the load sees exactly the lines of the row with nothing else
// around them.
void TestSettings::replayGain()
{
    QFETCH(QByteArray, section);
    QFETCH(ReplayGainMode, mode);
    QFETCH(double, preamp);
    QFETCH(bool, preventClipping);
    QFETCH(double, fallback);
    QVERIFY(QDir().mkpath(QFileInfo(m_fileName).path()));
    QFile file(m_fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[REPLAYGAIN]\n" + section + "\n");
    file.close();
    SharedState state;
    LoadSettings(state, SettingsStore(m_fileName), {});
    QCOMPARE(state.ReplayGain, mode);
    QCOMPARE(state.ReplayGainPreamp, preamp);
    QCOMPARE(state.ReplayGainPreventClipping, preventClipping);
    QCOMPARE(state.ReplayGainFallback, fallback);
    // The mode chosen in the menu is kept by the close.
    state.ReplayGain = ReplayGainMode::Track;
    SettingsStore store(m_fileName);
    saveRunState(store, state, QPoint());
    // The mode is stored by its name, "Track".
    QCOMPARE(store.ReadString(QStringLiteral("REPLAYGAIN"), QStringLiteral("Mode"), QString()),
        QStringLiteral("Track"));
}

// The Size setting: a size the menu offers is taken, anything else is Auto; the close keeps it.
void TestSettings::scale()
{
    // 0, 2 and 3 are taken as they are; 4, -1 and text that is not a number give 0.
    const struct
    {
        const char *stored;
        int taken;
    } cases[] = {{"2", 2}, {"3", 3}, {"0", 0}, {"4", 0}, {"-1", 0}, {"big", 0}};
    QVERIFY(QDir().mkpath(QFileInfo(m_fileName).path()));
    for (const auto &c : cases) {
        QFile file(m_fileName);
        // Truncated for each case, so the file holds only that case's Scale line.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[GENERAL]\nScale=") + c.stored + "\n");
        file.close();
        SharedState state;
        LoadSettings(state, SettingsStore(m_fileName), {});
        QVERIFY2(state.Scale == c.taken, c.stored);
    }
    SharedState state;
    state.Scale = 3;
    SettingsStore store(m_fileName);
    saveRunState(store, state, QPoint());
    // The default -1 cannot be mistaken for a stored 3.
    QCOMPARE(store.ReadInteger(QStringLiteral("GENERAL"), QStringLiteral("Scale"), -1), 3);
}

// Removal needs all three: a name in a temporary's pattern, a regular file rather than a folder or
// link, and an age past the threshold. The threshold lies between 50 seconds, kept, and 61
// seconds, removed. A temporary written just now or dated in the future stays. A name in the
// pattern but for another file, with seven letters, or as in the "not base 36" row is not matched.
void TestSettings::staleSavesGo_data()
{
    QTest::addColumn<QString>("name"); // in the settings file's folder
    QTest::addColumn<QString>("kind"); // file, folder or link (to an old file elsewhere)
    QTest::addColumn<int>("age"); // seconds since it was last written
    QTest::addColumn<bool>("removed");
    // What a kill during a save leaves: QSaveFile's temporaries of the settings and the
    // presets, replaceFile()'s of the session playlist.
    QTest::newRow("settings' temporary") << "Zorvy.conf.AbCdEf"
                                         << "file" << 3600 << true;
    QTest::newRow("presets' temporary") << "Equalizer.conf.xYzqWe"
                                        << "file" << 61 << true;
    QTest::newRow("playlist's temporary") << ".zorvy-1z141z3"
                                          << "file" << 3600 << true;
    QTest::newRow("digits in the settings' temporary") << "Zorvy.conf.a1B2c3"
                                                       << "file" << 3600 << true;
    // A save under way writes its temporary now.
    QTest::newRow("settings' temporary, being written") << "Zorvy.conf.AbCdEf"
                                                        << "file" << 0 << false;
    QTest::newRow("playlist's temporary, 50 s old") << ".zorvy-k3j"
                                                    << "file" << 50 << false;
    QTest::newRow("written in the future") << "Zorvy.conf.AbCdEf"
                                           << "file" << -3600 << false;
    // Not ours, or not a temporary.
    QTest::newRow("the settings") << "Zorvy.conf"
                                  << "file" << 3600 << false;
    QTest::newRow("the session playlist") << "Zorvy.m3u"
                                          << "file" << 3600 << false;
    QTest::newRow("another file's temporary") << "Other.conf.AbCdEf"
                                              << "file" << 3600 << false;
    QTest::newRow("a backup") << "Zorvy.conf.bak"
                              << "file" << 3600 << false;
    QTest::newRow("seven letters") << "Zorvy.conf.AbCdEfG"
                                   << "file" << 3600 << false;
    QTest::newRow("not base 36") << ".zorvy-Backup"
                                 << "file" << 3600 << false;
    QTest::newRow("a folder") << ".zorvy-abc"
                              << "folder" << 3600 << false;
    QTest::newRow("a link") << "Zorvy.conf.AbCdEf"
                            << "link" << 3600 << false;
}

// The start removes what killed saves left beside the settings, and nothing else.
void TestSettings::staleSavesGo()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(int, age);
    QFETCH(bool, removed);
    const QString folder = QFileInfo(m_fileName).absolutePath();
    QVERIFY(QDir().mkpath(folder));
    // The path is inside the settings folder, while elsewhere lies outside it as the link's target
    // and must survive every row.
    const QString path = folder + u'/' + name;
    const QString elsewhere = m_dir->filePath(QStringLiteral("elsewhere"));
    writeFile(elsewhere, "old");
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(elsewhere, path));
    else
        writeFile(path, "cut");
    // Sets access and modification times to now minus age; a negative age dates the file in the
    // future.
    const timeval when {::time(nullptr) - age, 0};
    const timeval times[2] {when, when};
    for (const QString &file : {path, elsewhere})
        QCOMPARE(::utimes(QFile::encodeName(file).constData(), times), 0);

    removeStaleSaves(SettingsStore(m_fileName));
    // exists() follows links, so isSymLink also counts a link that remains.
    QCOMPARE(QFileInfo(path).exists() || QFileInfo(path).isSymLink(), !removed);
    QVERIFY(QFile::exists(elsewhere));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "SettingsTest.moc"
