/*
 * Carries out the program's dialogs through Qt's widgets, and chooses which Dialogs object the
 * program talks to. instance() returns the object given to install() when there is one, else a
 * QtDialogs made on first use. The file dialogs pass their filter through setFilter() before
 * exec() and return names through chosenFiles(), so a name whose bytes are not UTF-8 comes back in
 * FilePath's lossless form. showMessage() queues messages in m_waiting, and only the outermost
 * call shows boxes, one after another.
 */
#include "platform/Dialogs.h"

#include "platform/FilePath.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>

namespace zorvy {

namespace {
// Not owned; set and cleared by install(). While non-null it takes the place of the built-in
// QtDialogs.
Dialogs *g_installed = nullptr;
}

Dialogs &Dialogs::instance()
{
    // Built on the first call and kept until exit, so install(nullptr) can fall back to it at any
    // time.
    static QtDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_installed = dialogs;
}

void QtDialogs::setFilter(QFileDialog &dialog, const QString &filter)
{
    // Each ";;"-separated entry is rewritten in place, and an entry without a closing "(...)"
    // group is kept as it stands. Example: "Skins (*.wsz *.*);;All (*.*)" becomes "Skins (*.wsz
    // *);;All (*)".
    QStringList filters = filter.split(QStringLiteral(";;"));
    for (QString &one : filters) {
        const qsizetype open = one.lastIndexOf(QLatin1Char('('));
        if (open < 0 || !one.endsWith(QLatin1Char(')')))
            continue;
        // The text between the last '(' and the closing ')': mid() starts after the '(' and its
        // length leaves out both brackets. SkipEmptyParts means repeated spaces give no empty
        // pattern.
        QStringList patterns
            = one.mid(open + 1, one.size() - open - 2).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &pattern : patterns) {
            if (pattern == QLatin1String("*.*"))
                pattern = QStringLiteral("*");
        }
        // Keeps the name and the '(' as written, and rebuilds the patterns with single spaces.
        one = one.left(open + 1) + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    dialog.setNameFilters(filters);
}

QStringList QtDialogs::chosenFiles(const QFileDialog &dialog)
{
    QStringList files;
    // selectedFiles() may hold names that Qt decoded lossily; pathFromQtName() maps each one back
    // to the name on disk when it can.
    for (const QString &file : dialog.selectedFiles())
        files.append(pathFromQtName(file));
    return files;
}

QStringList QtDialogs::askOpenFiles(const QString &title, const QString &filter, bool multiple)
{
    QFileDialog dialog(nullptr, title);
    setFilter(dialog, filter);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // A rejected or closed dialog gives an empty list, the cancel value Dialogs promises.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return chosenFiles(dialog);
}

QString QtDialogs::askSaveFile(
    const QString &title, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(nullptr, title);
    setFilter(dialog, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // QFileDialog adds this when the typed name has no suffix.
    dialog.setDefaultSuffix(defaultSuffix);
    // The program's save dialog replaces an existing file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList files = chosenFiles(dialog);
    // An accepted dialog with an empty selection returns the same empty string as a cancel.
    return files.isEmpty() ? QString() : files.first();
}

void QtDialogs::showMessage(Icon icon, const QString &title, const QString &text)
{
    // Queued first, so a call made while a box is open only adds to the queue and returns; the
    // loop in the outer call shows it next.
    m_waiting.append({icon, title, text});
    if (m_showing)
        return;
    m_showing = true;
    // Clears m_showing however the loop ends, an exception out of exec() included, so a later call
    // starts showing boxes again.
    const auto shown = qScopeGuard([this] { m_showing = false; });
    while (!m_waiting.isEmpty()) {
        // Taken off the queue before exec(), so a call nested in the box's event loop only sees
        // what is still waiting.
        const Message message = m_waiting.takeFirst();
        const QMessageBox::Icon boxIcon = message.icon == Icon::Critical ? QMessageBox::Critical
            : message.icon == Icon::Warning                              ? QMessageBox::Warning
                                                                         : QMessageBox::Information;
        QMessageBox box(boxIcon, message.title, message.text, QMessageBox::Ok);
        box.exec();
    }
}

QString QtDialogs::askText(const QString &title, const QString &label, const QString &text)
{
    bool ok = false;
    const QString answer
        = QInputDialog::getText(nullptr, title, label, QLineEdit::Normal, text, &ok);
    // ok is false on cancel. An accepted empty line also comes back empty, so the caller cannot
    // tell the two apart.
    return ok ? answer : QString();
}

int QtDialogs::chooseFromMenu(const QStringList &items, QPoint at)
{
    QMenu menu;
    QList<QAction *> actions;
    // Separators go into actions as well, so each action's position matches its item's position in
    // items.
    for (const QString &item : items)
        actions.append(item.isEmpty() ? menu.addSeparator() : menu.addAction(item));
    QAction *chosen = menu.exec(at);
    // exec() returns null when the menu is dismissed.
    return chosen ? int(actions.indexOf(chosen)) : -1;
}

} // namespace zorvy
