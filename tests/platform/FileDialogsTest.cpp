/*
 * Tests the non-native Qt file dialog as set up by QtDialogs::setFilter and read back by
 * QtDialogs::chosenFiles. The first test fills a temporary folder with four files and a subfolder,
 * applies a two-entry filter, picks one entry by index and compares the names the dialog's list
 * lets the user pick. It also checks that an "(*.*)" pattern comes back as "(*)". The second test
 * checks that a chosen file whose name is not UTF-8 comes back with its real bytes.
 */
#include "platform/Dialogs.h"
#include "platform/FilePath.h"
#include "support/RawNameFolder.h"

#include <QAbstractItemModel>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

using namespace zorvy;

namespace {

// The files the dialog offers in its folder: those its list shows and lets the user pick.
QStringList offeredFiles(const QFileDialog &dialog)
{
    // The list is found by its object name; if it is not there, a marker entry is returned, so the
    // comparison fails with a readable value instead of dereferencing null.
    const auto *view = dialog.findChild<QListView *>(QStringLiteral("listView"));
    if (!view)
        return {QStringLiteral("<no list>")};
    const QAbstractItemModel *model = view->model();
    QStringList names;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view->rootIndex());
        // Only enabled rows count, so entries the filter greys out but still lists are not taken
        // as offered.
        if (model->flags(index).testFlag(Qt::ItemIsEnabled))
            names.append(index.data().toString());
    }
    // Sorted so the comparison does not depend on the order the model lists rows in.
    names.sort();
    return names;
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void allFilesShowNamesWithoutADot_data();
    void allFilesShowNamesWithoutADot();
    void chosenNamesKeepTheirBytes();
};

void DialogsTest::allFilesShowNamesWithoutADot_data()
{
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QStringList>("offered");
    // The "*.mp*" pattern takes "b.MP2" as well, so the match ignores case, and the folder "sub"
    // is offered under every filter.
    QTest::newRow("MPEGz") << 0 << QStringList {"a.mp3", "b.MP2", "sub"};
    QTest::newRow("All Filez") << 1 << QStringList {"README", "a.mp3", "b.MP2", "c.txt", "sub"};
}

void DialogsTest::allFilesShowNamesWithoutADot()
{
    QFETCH(int, filterIndex);
    QFETCH(QStringList, offered);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"README", "a.mp3", "b.MP2", "c.txt"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QtDialogs::setFilter(dialog, QStringLiteral("MPEGz (*.mp*);;All Filez (*.*)"));
    dialog.setDirectory(dir.path());
    dialog.selectNameFilter(dialog.nameFilters().at(filterIndex));
    dialog.show();
    // QTRY_COMPARE keeps retrying because the dialog's file model fills the folder in the
    // background after show().
    QTRY_COMPARE(offeredFiles(dialog), offered);
    QCOMPARE(dialog.nameFilters(),
        (QStringList {QStringLiteral("MPEGz (*.mp*)"), QStringLiteral("All Filez (*)")}));
}

void DialogsTest::chosenNamesKeepTheirBytes()
{
    test::RawNameFolder dir;
    // The byte 0xE9 on its own is not valid UTF-8; an empty result from writeFile counts as
    // failure.
    const QByteArray file = dir.writeFile("caf\xe9.mp3");
    QVERIFY(!file.isEmpty());
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(QFile::decodeName(dir.path()));
    dialog.selectFile(QFile::decodeName(file));
    QCOMPARE(dialog.selectedFiles(), QStringList {QFile::decodeName(file)});
    // The dialog answers Qt's decoded name; chosenFiles must map it back to the same string
    // pathFromBytes gives for the file's real bytes.
    QCOMPARE(QtDialogs::chosenFiles(dialog), QStringList {pathFromBytes(file)});
}

QTEST_MAIN(DialogsTest)
#include "FileDialogsTest.moc"
