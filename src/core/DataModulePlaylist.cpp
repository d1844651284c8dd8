#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "core/MainView.h"
#include "core/PlaylistView.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"

namespace zorvy {

void TDataModule1::SetCurrentIndex(int index)
{
    if (m_state.PlaylistFiles.isEmpty())
        return;
    CurrentIndex = index;
    m_mainView.ShowText(
        QStringLiteral("Current"), MainView::CurrentField, QString::number(CurrentIndex + 1));
}

void TDataModule1::SelectEntry(int index)
{
    if (index >= 0 && index < m_state.PlaylistFiles.count())
        SetCurrentIndex(index);
}

bool TDataModule1::keepCurrentIndexInList()
{
    // A shorter playlist may have been loaded since the index was set: the last entry
    // stands in for one that no longer exists, so nothing past the end is ever read.
    const int count = m_state.PlaylistFiles.count();
    if (count == 0 || CurrentIndex < count)
        return false;
    SetCurrentIndex(count - 1);
    return true;
}

void TDataModule1::UpdateTotals()
{
    if (!m_playlistView)
        return;
    m_playlistView->ShowPlaylistTotal(QString::number(m_state.PlaylistFiles.count()));
    if (!m_state.ExtLoad)
        return;
    quint64 seconds = 0;
    const QHash<QString, quint32> &lengths = m_state.PlaylistLengths;
    if (!lengths.isEmpty()) {
        for (const QString &path : m_state.PlaylistFiles.items())
            seconds += lengths.value(path);
    }
    m_playlistView->ShowPlaylistLength(
        QString::asprintf("%.2llu:%.2llu:%.2llu", static_cast<unsigned long long>(seconds / 3600),
            static_cast<unsigned long long>(seconds % 3600 / 60),
            static_cast<unsigned long long>(seconds % 60)));
}

void TDataModule1::RefreshPlaylist()
{
    if (!m_playlistView)
        return;
    if (!m_state.PlaylistFiles.isEmpty())
        m_playlistView->DrawRows();
    m_playlistView->UpdateSaveButton();
    m_playlistView->UpdateScrollButtons();
    m_playlistView->UpdateScrollDiod();
    UpdateTotals();
}

void TDataModule1::ScrollTimerTimer()
{
    if (ScrollTimerTag != 0) {
        if (m_state.ScrollDownEnabled)
            ++m_state.PlaylistTopIndex;
        else
            ScrollTimer.stop();
    } else {
        if (m_state.ScrollUpEnabled)
            --m_state.PlaylistTopIndex;
        else
            ScrollTimer.stop();
    }
    RefreshPlaylist();
}

void TDataModule1::showTotal()
{
    m_mainView.ShowText(QStringLiteral("Total"), MainView::TotalField,
        QString::number(m_state.PlaylistFiles.count()));
}

void TDataModule1::PrepareFirstEntry()
{
    if (m_state.PlaylistFiles.isEmpty())
        return;
    if (!keepCurrentIndexInList())
        SelectEntry(CurrentIndex);
    OpenCurrent();
    showTotal();
    UpdateNextButton();
}

// The engine measures the file apart from its input: opening it as the input would replace a
// paused song, since Play is offered while paused too.
void TDataModule1::ProbeLength(const QString &fileName)
{
    if (!m_state.PlayButtonUp)
        return;
    m_engine.scanLength(fileName);
}

void TDataModule1::RecordLength(const QString &path, quint32 duration)
{
    if (!m_state.ExtLoad)
        return;
    auto it = m_state.PlaylistLengths.find(path);
    if (it != m_state.PlaylistLengths.end() && *it == duration)
        return;
    m_state.PlaylistLengths.insert(path, duration);
    // The report comes after the refresh that added the entry: show the new sum now.
    UpdateTotals();
}

QString TDataModule1::LoosePath(const QString &path)
{
    QString name = displayPath(path);
    const qsizetype slash
        = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (slash >= 0)
        name.remove(0, slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return name;
}

void TDataModule1::ShowFileNameTitle(int index)
{
    const QString name = LoosePath(m_state.PlaylistFiles.at(index));
    const QString separator = QStringLiteral(" - ");
    const qsizetype at = name.indexOf(separator);
    QString title = name;
    QString artist = QStringLiteral("...");
    if (at >= 0) {
        artist = name.left(at);
        title = name.mid(at + separator.size());
    }
    m_mainView.ShowText(QStringLiteral("Title"), MainView::TitleField, title);
    m_mainView.ShowText(QStringLiteral("Artist"), MainView::ArtistField, artist);
}

} // namespace zorvy
