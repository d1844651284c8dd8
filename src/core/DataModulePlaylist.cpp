#include "core/DataModule.h"

#include "audio/AudioEngine.h"
#include "core/MainView.h"
#include "core/Numbers.h"
#include "core/PlaylistView.h"
#include "core/SharedState.h"
#include "platform/FilePath.h"

#include <QScopeGuard>

#include <algorithm>

namespace zorvy {

void TDataModule1::SetCurrentIndex(int index)
{
    if (m_state.PlaylistFiles.isEmpty())
        return;
    CurrentIndex = index;
    m_mainView.ShowText(
        QStringLiteral("Current"), MainView::CurrentField, QString::number(CurrentIndex + 1));
    Q_EMIT currentEntryChanged();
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
    m_playlistView->ShowPlaylistLength(clockText(playlistSeconds()));
}

QString TDataModule1::clockText(quint64 seconds)
{
    return QString::asprintf("%.2llu:%.2llu:%.2llu",
        static_cast<unsigned long long>(seconds / 3600),
        static_cast<unsigned long long>(seconds % 3600 / 60),
        static_cast<unsigned long long>(seconds % 60));
}

quint64 TDataModule1::playlistSeconds()
{
    const QHash<QString, quint32> &lengths = m_state.PlaylistLengths;
    LengthSum &sum = m_lengthSum;
    if (sum.filesRevision == m_state.PlaylistFiles.revision()
        && sum.lengthsRevision == m_lengthsRevision && sum.lengthCount == lengths.size())
        return sum.seconds;
    sum.seconds = 0;
    if (!lengths.isEmpty()) {
        for (const QString &path : m_state.PlaylistFiles.items())
            sum.seconds += lengths.value(path);
    }
    sum.filesRevision = m_state.PlaylistFiles.revision();
    sum.lengthsRevision = m_lengthsRevision;
    sum.lengthCount = lengths.size();
    return sum.seconds;
}

void TDataModule1::clampTopIndex()
{
    const int last = std::max(0, m_state.PlaylistFiles.count() - PlaylistRows);
    m_state.PlaylistTopIndex = std::clamp(m_state.PlaylistTopIndex, 0, last);
}

void TDataModule1::RefreshPlaylist()
{
    if (!m_playlistView)
        return;
    // A shorter list must not leave the rows past its end empty or the indicator past 1.
    clampTopIndex();
    if (!m_state.PlaylistFiles.isEmpty())
        m_playlistView->DrawRows();
    m_playlistView->UpdateSaveButton();
    m_playlistView->UpdateScrollButtons();
    m_playlistView->UpdateScrollDiod();
    UpdateTotals();
}

void TDataModule1::removeSelectedEntries()
{
    const int count = m_state.PlaylistFiles.count();
    std::vector<bool> removed(size_t(count), false);
    bool any = false;
    for (int slot : m_state.PlaylistSelection) {
        if (slot >= 0 && slot < count)
            removed[size_t(slot)] = any = true;
    }
    if (!any)
        return;
    const auto announce = qScopeGuard([this] { Q_EMIT currentEntryChanged(); });
    // The playlist window clears its remove button in the refresh below.
    m_state.PlaylistSelection.fill(-1);
    // The current song, or the first survivor after it, or else the last survivor.
    int current = -1;
    int kept = 0;
    QStringList survivors;
    survivors.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (removed[size_t(i)])
            continue;
        if (current < 0 && i >= CurrentIndex)
            current = kept;
        survivors << m_state.PlaylistFiles.at(i);
        ++kept;
    }
    const bool currentRemoved
        = CurrentIndex >= 0 && CurrentIndex < count && removed[size_t(CurrentIndex)];
    for (int i = 0; i < count; ++i) {
        const QString &path = m_state.PlaylistFiles.at(i);
        // An unsorted list may hold a path twice: what is known of it stays while one entry
        // remains.
        if (removed[size_t(i)] && !survivors.contains(path)) {
            m_state.PlaylistLengths.remove(path);
            m_knownTags.remove(path);
        }
    }
    ++m_lengthsRevision;
    for (int i = count - 1; i >= 0; --i) {
        if (removed[size_t(i)])
            m_state.PlaylistFiles.removeAt(i);
    }
    if (survivors.isEmpty()) {
        CurrentIndex = 0;
        showEmptyList();
        requeue();
        return;
    }
    SetCurrentIndex(current < 0 ? kept - 1 : current);
    if (currentRemoved) {
        // An entry after the song that plays on took its place and is heard next; past the
        // end of the list nothing follows it.
        m_currentTookOver = current >= 0;
        // Nothing plays: the entry that took over is the one the Play button starts.
        if (!m_state.IsPlaying)
            OpenCurrent();
    }
    RefreshPlaylist();
    showTotal();
    UpdateNextButton();
    UpdatePreviousButton();
    requeue();
}

void TDataModule1::showEmptyList()
{
    // The refresh leaves the rows of an empty list as they were: blank them here.
    if (m_playlistView)
        m_playlistView->DrawRows();
    RefreshPlaylist();
    showTotal();
    UpdateNextButton();
    UpdatePreviousButton();
}

void TDataModule1::setPlaylistSorted(bool sorted)
{
    keepCurrentEntry([&] { m_state.PlaylistFiles.setSorted(sorted); });
}

void TDataModule1::toggleSortOrder()
{
    // The button is up while the list keeps the order entries came in.
    m_state.SortButtonUp = !m_state.SortButtonUp;
    setPlaylistSorted(!m_state.SortButtonUp);
}

void TDataModule1::keepCurrentEntry(const std::function<void()> &change)
{
    // What follows may be another entry now.
    const auto followers = qScopeGuard([this] { requeue(); });
    StringList &files = m_state.PlaylistFiles;
    if (CurrentIndex < 0 || CurrentIndex >= files.count()) {
        change();
        return;
    }
    // Equal paths keep their order in a sort and a sorted list refuses a path it holds, so the
    // how-manieth copy of the path names the entry afterwards.
    const QString path = files.at(CurrentIndex);
    const int occurrence
        = int(std::count(files.items().begin(), files.items().begin() + CurrentIndex, path));
    change();
    int seen = 0;
    for (int i = 0; i < files.count(); ++i) {
        if (files.at(i) == path && seen++ == occurrence) {
            if (i != CurrentIndex) {
                SetCurrentIndex(i);
                UpdateNextButton();
                UpdatePreviousButton();
            }
            return;
        }
    }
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

bool TDataModule1::scrollBy(int rows)
{
    const int last = std::max(0, m_state.PlaylistFiles.count() - PlaylistRows);
    const int top = std::clamp(m_state.PlaylistTopIndex + rows, 0, last);
    if (top == m_state.PlaylistTopIndex)
        return false;
    m_state.PlaylistTopIndex = top;
    RefreshPlaylist();
    return true;
}

void TDataModule1::startScrolling(bool down)
{
    if (!(down ? m_state.ScrollDownEnabled : m_state.ScrollUpEnabled))
        return;
    m_state.PlaylistTopIndex += down ? 1 : -1;
    RefreshPlaylist();
    ScrollTimerTag = down ? 1 : 0;
    ScrollTimer.start();
}

void TDataModule1::stopScrolling()
{
    ScrollTimer.stop();
}

void TDataModule1::scrollToPosition(double position)
{
    const int count = m_state.PlaylistFiles.count();
    if (count <= PlaylistRows)
        return;
    m_state.PlaylistTopIndex = int(roundHalfEven(position * double(count - PlaylistRows)));
    RefreshPlaylist();
}

TDataModule1::SelectionTotals TDataModule1::selectionTotals(const SharedState &state)
{
    const int count = state.PlaylistFiles.count();
    SelectionTotals totals;
    for (int slot : state.PlaylistSelection) {
        if (slot < 0 || slot >= count)
            continue;
        ++totals.count;
        totals.seconds += state.PlaylistLengths.value(state.PlaylistFiles.at(slot));
    }
    return totals;
}

void TDataModule1::toggleSelection(SharedState &state, int index)
{
    std::array<int, 10> &slots = state.PlaylistSelection;
    const auto held = std::find(slots.begin(), slots.end(), index);
    if (held != slots.end()) {
        *held = -1;
        return;
    }
    const auto free = std::find(slots.begin(), slots.end(), -1);
    if (free != slots.end())
        *free = index;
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

void TDataModule1::recordLength(const QString &path, quint32 duration)
{
    if (!m_state.ExtLoad)
        return;
    auto it = m_state.PlaylistLengths.find(path);
    if (it != m_state.PlaylistLengths.end() && *it == duration)
        return;
    m_state.PlaylistLengths.insert(path, duration);
    ++m_lengthsRevision;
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

std::pair<QString, QString> TDataModule1::fileNameTitle(const QString &path)
{
    const QString name = LoosePath(path);
    const QString separator = QStringLiteral(" - ");
    const qsizetype at = name.indexOf(separator);
    if (at < 0)
        return {name, QStringLiteral("...")};
    return {name.mid(at + separator.size()), name.left(at)};
}

void TDataModule1::showTitleArtist(const QString &title, const QString &artist)
{
    m_mainView.ShowText(QStringLiteral("Title"), MainView::TitleField, title);
    m_mainView.ShowText(QStringLiteral("Artist"), MainView::ArtistField, artist);
}

void TDataModule1::ShowFileNameTitle(int index)
{
    const auto [title, artist] = fileNameTitle(m_state.PlaylistFiles.at(index));
    showTitleArtist(title, artist);
}

} // namespace zorvy
