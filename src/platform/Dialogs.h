#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QFileDialog;

namespace zorvy {

/// The program's file dialogs and message boxes. The shipped one is Qt's; tests install a
/// scripted one so that nothing ever blocks on a real dialog.
class Dialogs
{
public:
    enum class Icon
    {
        Information,
        Warning,
        Critical
    };

    virtual ~Dialogs() = default;

    /// Asks for existing files; empty when the user cancels.
    virtual QStringList askOpenFiles(const QString &title, const QString &filter, bool multiple)
        = 0;
    /// Asks for a file name to save to; empty when the user cancels.
    virtual QString askSaveFile(
        const QString &title, const QString &filter, const QString &defaultSuffix)
        = 0;
    /// Shows a message with one OK button and returns when it is dismissed. A message raised
    /// while another is shown (by code that runs in that box's event loop) waits its turn: the
    /// call returns at once and the box follows when the open one has been dismissed.
    virtual void showMessage(Icon icon, const QString &title, const QString &text) = 0;
    /// Asks for one line of text, offering text; empty when the user cancels.
    virtual QString askText(const QString &title, const QString &label, const QString &text) = 0;
    /// Shows a menu of items at the screen point at (an empty item is a separator) and returns
    /// the index of the item chosen, or -1 when the menu is dismissed.
    virtual int chooseFromMenu(const QStringList &items, QPoint at) = 0;

    /// The program's dialogs: Qt's unless a test installed others.
    static Dialogs &instance();
    /// Installs other dialogs (not owned); nullptr restores Qt's.
    static void install(Dialogs *dialogs);
};

/// Dialogs through QFileDialog, QMessageBox, QInputDialog and QMenu.
class QtDialogs : public Dialogs
{
public:
    QStringList askOpenFiles(const QString &title, const QString &filter, bool multiple) override;
    QString askSaveFile(
        const QString &title, const QString &filter, const QString &defaultSuffix) override;
    void showMessage(Icon icon, const QString &title, const QString &text) override;
    QString askText(const QString &title, const QString &label, const QString &text) override;
    int chooseFromMenu(const QStringList &items, QPoint at) override;

    /// Gives the dialog a filter in the "Name (patterns);;..." form. "*.*" means every file, as
    /// in the program's filters; Qt's "*.*" would hide names without a dot, so it becomes "*".
    static void setFilter(QFileDialog &dialog, const QString &filter);
    /// The files chosen in the dialog, in the lossless path form (see FilePath.h).
    static QStringList chosenFiles(const QFileDialog &dialog);

private:
    struct Message
    {
        Icon icon;
        QString title;
        QString text;
    };
    // One box at a time: nested boxes would each hold a frame of the stack until dismissed.
    QList<Message> m_waiting;
    bool m_showing = false;
};

} // namespace zorvy
