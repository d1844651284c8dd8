#pragma once

#include "platform/Dialogs.h"

#include <QList>
#include <QStringList>

namespace zorvy {

/// Dialogs for tests: each question takes the next scripted answer (an empty one, as a
/// cancelled dialog, when the script has run out) and is recorded with its title, filter and
/// options. Installs itself for its lifetime.
class ScriptedDialogs : public Dialogs
{
public:
    struct Question
    {
        QString kind; // "open", "save", "message", "text" or "menu"
        QString title;
        QString filter; // the filter, the message's text, the text's label or the menu's items
                        // joined by "|"
        QString defaultSuffix;
        bool multiple = false;
        Icon icon = Icon::Information; // of a message
    };

    ScriptedDialogs() { Dialogs::install(this); }
    ~ScriptedDialogs() override { Dialogs::install(nullptr); }
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    QStringList askOpenFiles(const QString &title, const QString &filter, bool multiple) override
    {
        questions.append({QStringLiteral("open"), title, filter, QString(), multiple});
        return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
    }
    QString askSaveFile(
        const QString &title, const QString &filter, const QString &defaultSuffix) override
    {
        questions.append({QStringLiteral("save"), title, filter, defaultSuffix, false});
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void showMessage(Icon icon, const QString &title, const QString &text) override
    {
        questions.append({QStringLiteral("message"), title, text, QString(), false, icon});
    }

    QString askText(const QString &title, const QString &label, const QString &text) override
    {
        questions.append({QStringLiteral("text"), title, label, text, false});
        return textAnswers.isEmpty() ? QString() : textAnswers.takeFirst();
    }
    int chooseFromMenu(const QStringList &items, QPoint at) override
    {
        questions.append({QStringLiteral("menu"), QString(), items.join(u'|'), QString(), false});
        menuPoints.append(at);
        return menuAnswers.isEmpty() ? -1 : menuAnswers.takeFirst();
    }

    QList<QStringList> openAnswers;
    QStringList textAnswers;
    /// Each menu's answer: the index of the item chosen, -1 for a dismissed menu.
    QList<int> menuAnswers;
    QList<QPoint> menuPoints;
    QStringList saveAnswers;
    QList<Question> questions;
};

} // namespace zorvy
