#include "core/DataModule.h"

#include "core/MainView.h"
#include "core/Settings.h"
#include "core/SharedState.h"
#include "platform/Application.h"
#include "skin/FaceScale.h"

#include <QActionGroup>
#include <QApplication>
#include <QMenu>

#include <functional>
#include <iterator>
#include <utility>

namespace zorvy {

namespace {

struct MenuItem
{
    const char *name; // the action's object name; empty for the unnamed separator
    const char *caption; // "-" is a separator
    void (TDataModule1::*click)();
};

constexpr MenuItem MenuItems[] = {
    {"About", "about", &TDataModule1::AboutClick},
    {"N1", "-", nullptr},
    {"shuffle1", "shuffle", &TDataModule1::DataModuleFormshuffle1Click},
    {"", "-", nullptr},
    {"Next", "next", &TDataModule1::DataModuleFormnextsong1Click},
    {"stop1", "stop", &TDataModule1::DataModuleFormstop1Click},
    {"play1", "play", &TDataModule1::DataModuleFormplay1Click},
    {"previous2", "previous", &TDataModule1::DataModuleFormprevious2Click},
    {"N3", "-", nullptr},
    {"maximizeZorvy1", "open", &TDataModule1::maximizeZorvy1Click},
    {"exit1", "exit", &TDataModule1::DataModuleFormexit1Click},
};

// Item indices that PopupMenu1Popup updates.
constexpr int ShuffleItem = 2;
constexpr int NextItem = 4;
constexpr int StopItem = 5;
constexpr int PlayItem = 6;
constexpr int PreviousItem = 7;
constexpr int OpenSeparator = 8;
static_assert(std::size(MenuItems) == 11);

struct Choice
{
    QString label;
    QString key; // the item's object name is the menu's name and this
};

// Inserts before `before` a submenu of exclusive choices worth 0, 1, …: choosing one calls
// choose with its worth, and each time the menu opens the item worth current() is checked.
void addChoiceMenu(QMenu &menu, QAction *before, const QString &title, const QString &name,
    const QList<Choice> &choices, const std::function<void(int)> &choose,
    const std::function<int()> &current)
{
    auto *submenu = new QMenu(title, &menu);
    submenu->menuAction()->setObjectName(name);
    auto *group = new QActionGroup(submenu);
    for (int value = 0; value < choices.size(); ++value) {
        QAction *action = submenu->addAction(choices.at(value).label);
        action->setObjectName(name + choices.at(value).key);
        action->setCheckable(true);
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, submenu,
            [choose, value] { guarded([&] { choose(value); }); });
    }
    menu.insertMenu(before, submenu);
    QObject::connect(&menu, &QMenu::aboutToShow, submenu, [submenu, current] {
        const int chosen = current();
        const QList<QAction *> items = submenu->actions();
        for (int value = 0; value < items.size(); ++value)
            items.at(value)->setChecked(value == chosen);
    });
}

} // namespace

void TDataModule1::createPopupMenu1()
{
    // Widgets need a widget application; a controller in a command-line program has no menu.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    PopupMenu1 = std::make_unique<QMenu>();
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuItem &item : MenuItems) {
        QAction *action = qstrcmp(item.caption, "-") == 0
            ? PopupMenu1->addSeparator()
            : PopupMenu1->addAction(QString::fromLatin1(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        if (item.click) {
            connect(action, &QAction::triggered, this,
                [this, click = item.click] { guarded([this, click] { (this->*click)(); }); });
        }
    }
    PopupMenu1->actions().at(ShuffleItem)->setCheckable(true);
    // The loudness modes and the skinned windows' size, before the window's own items.
    QAction *openItems = PopupMenu1->actions().at(OpenSeparator);
    QList<Choice> modes;
    for (int mode = 0; mode <= int(ReplayGainMode::Auto); ++mode) {
        const QString name = replayGainModeName(ReplayGainMode(mode));
        modes.append({name, name});
    }
    addChoiceMenu(
        *PopupMenu1, openItems, QStringLiteral("ReplayGain"), QStringLiteral("replayGain"), modes,
        [this](int mode) { setReplayGainMode(ReplayGainMode(mode)); },
        [this] { return int(m_state.ReplayGain); });
    QList<Choice> sizes {{QStringLiteral("Auto"), QStringLiteral("Auto")}};
    for (int setting = 1; setting <= MaxFaceScale; ++setting)
        sizes.append({QStringLiteral("%1\u00d7").arg(setting), QString::number(setting)});
    addChoiceMenu(
        *PopupMenu1, openItems, QStringLiteral("Size"), QStringLiteral("size"), sizes,
        [this](int setting) { setScale(setting); }, [this] { return m_state.Scale; });
    connect(PopupMenu1.get(), &QMenu::aboutToShow, this,
        [this] { guarded([this] { PopupMenu1Popup(); }); });
}

void TDataModule1::PopupMenu1Popup()
{
    if (!PopupMenu1)
        return;
    const QList<QAction *> items = PopupMenu1->actions();
    items.at(ShuffleItem)->setChecked(m_state.ShuffleMode);
    items.at(NextItem)->setEnabled(m_state.NextButtonUp);
    items.at(StopItem)->setEnabled(m_state.StopButtonUp);
    items.at(PlayItem)->setEnabled(m_state.PlayButtonUp);
    items.at(PreviousItem)->setEnabled(m_state.PreviousButtonUp);
}

void TDataModule1::AboutClick()
{
    m_mainView.showAbout();
}

void TDataModule1::DataModuleFormshuffle1Click()
{
    // The Shuffle button and the Next and Previous flags catch up at their next update.
    m_state.ShuffleMode = !m_state.ShuffleMode;
    if (m_state.ReplayGain == ReplayGainMode::Auto)
        applyReplayGain();
    requeue();
    Q_EMIT shuffleChanged(m_state.ShuffleMode);
}

void TDataModule1::DataModuleFormnextsong1Click()
{
    playNextEntry(m_state.IsPlaying ? 1 : 0, Advance::Next);
}

void TDataModule1::DataModuleFormstop1Click()
{
    StopClick();
}

void TDataModule1::DataModuleFormplay1Click()
{
    // Never a resume: a paused entry starts again from its beginning.
    PlayEntry(1, CurrentIndex, 0);
}

void TDataModule1::DataModuleFormprevious2Click()
{
    if (m_state.PreviousButtonUp)
        PlayEntry(m_state.IsPlaying ? 1 : 0, CurrentIndex - 1, 0);
}

void TDataModule1::maximizeZorvy1Click()
{
    m_mainView.showMainWindow();
    m_mainView.RemoveTrayIcon();
}

void TDataModule1::DataModuleFormexit1Click()
{
    // The icon goes first, so none is left behind by the program's end.
    m_mainView.RemoveTrayIcon();
    m_mainView.closeMainWindow();
}

} // namespace zorvy
