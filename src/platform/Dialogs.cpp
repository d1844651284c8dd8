#include "platform/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QScopeGuard>

namespace zorvy {

namespace {
Dialogs *g_installed = nullptr;
}

Dialogs &Dialogs::instance()
{
    static QtDialogs qtDialogs;
    return g_installed ? *g_installed : qtDialogs;
}

void Dialogs::install(Dialogs *dialogs)
{
    g_installed = dialogs;
}

QStringList QtDialogs::askOpenFiles(const QString &title, const QString &filter, bool multiple)
{
    if (multiple)
        return QFileDialog::getOpenFileNames(nullptr, title, QString(), filter);
    const QString file = QFileDialog::getOpenFileName(nullptr, title, QString(), filter);
    return file.isEmpty() ? QStringList() : QStringList {file};
}

QString QtDialogs::askSaveFile(
    const QString &title, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(nullptr, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The program's save dialog replaces an existing file without asking.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

void QtDialogs::showMessage(Icon icon, const QString &title, const QString &text)
{
    m_waiting.append({icon, title, text});
    if (m_showing)
        return;
    m_showing = true;
    const auto shown = qScopeGuard([this] { m_showing = false; });
    while (!m_waiting.isEmpty()) {
        const Message message = m_waiting.takeFirst();
        const QMessageBox::Icon boxIcon = message.icon == Icon::Critical ? QMessageBox::Critical
            : message.icon == Icon::Warning                              ? QMessageBox::Warning
                                                                         : QMessageBox::Information;
        QMessageBox box(boxIcon, message.title, message.text, QMessageBox::Ok);
        box.exec();
    }
}

} // namespace zorvy
