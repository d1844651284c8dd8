// The program's message boxes, shown for real on the offscreen platform.
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace zorvy;

namespace {

int visibleBoxes()
{
    int count = 0;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox *>(widget) && widget->isVisible())
            ++count;
    }
    return count;
}

} // namespace

class DialogsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Code run by a box's event loop (a hand-over, a timer) may raise more messages: they wait
    // for the open box instead of nesting one box inside another without limit.
    void messagesRaisedUnderAnOpenBoxWaitTheirTurn()
    {
        QtDialogs dialogs;
        QStringList shown;
        int mostAtOnce = 0;
        bool raised = false;
        bool returnedAtOnce = false;
        // Dismisses each box as it appears; inside the first one, raises two more messages.
        std::function<void()> dismissNext = [&] {
            QTimer::singleShot(10, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box) {
                    dismissNext();
                    return;
                }
                mostAtOnce = qMax(mostAtOnce, visibleBoxes());
                shown.append(box->text());
                // Scheduled first, so that a box opened inside this one is dismissed too.
                if (shown.size() < 3)
                    dismissNext();
                if (!raised) {
                    raised = true;
                    dialogs.showMessage(Dialogs::Icon::Critical, QStringLiteral("[Zorvy]"),
                        QStringLiteral("second"));
                    dialogs.showMessage(Dialogs::Icon::Critical, QStringLiteral("[Zorvy]"),
                        QStringLiteral("third"));
                    returnedAtOnce = shown.size() == 1; // no box came in between
                }
                box->done(QMessageBox::Ok);
            });
        };
        dismissNext();
        dialogs.showMessage(
            Dialogs::Icon::Critical, QStringLiteral("[Zorvy]"), QStringLiteral("first"));

        QVERIFY(returnedAtOnce);
        QCOMPARE(shown,
            (QStringList {
                QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
        QCOMPARE(mostAtOnce, 1);
        QCOMPARE(visibleBoxes(), 0);
    }
};

QTEST_MAIN(DialogsTest)
#include "MessageBoxTest.moc"
