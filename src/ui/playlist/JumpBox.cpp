#include "ui/playlist/JumpBox.h"

#include "core/DataModule.h"
#include "core/SharedState.h"
#include "platform/Application.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvy {

/// The entries that match, each shown by its row's text in the playlist window.
class JumpResults : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    void showEntries(const QStringList &paths, std::vector<int> entries)
    {
        beginResetModel();
        m_paths = paths;
        m_entries = std::move(entries);
        endResetModel();
    }
    int entry(int row) const
    {
        return row >= 0 && size_t(row) < m_entries.size() ? m_entries[size_t(row)] : -1;
    }
    /// The row of entry, or of the first entry after it that matches.
    int rowOf(int entry) const
    {
        return int(std::lower_bound(m_entries.begin(), m_entries.end(), entry) - m_entries.begin());
    }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_entries.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const int i = entry(index.row());
        if (role != Qt::DisplayRole || i < 0)
            return QVariant();
        return TDataModule1::LoosePath(m_paths.at(i));
    }

private:
    QStringList m_paths;
    std::vector<int> m_entries; // ascending
};

JumpBox::JumpBox(TDataModule1 &module, QWidget *over)
    : QWidget(over, Qt::Popup)
    , m_module(&module)
    , m_query(new QLineEdit(this))
    , m_list(new QListView(this))
    , m_results(new JumpResults(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name = QStringLiteral("Jump to file");
    setWindowTitle(name);
    m_query->setAccessibleName(name);
    m_query->setPlaceholderText(name);
    m_query->setClearButtonEnabled(true);
    m_list->setAccessibleName(QStringLiteral("Matching entries"));
    m_list->setModel(m_results);
    // Every row is as high as the first, so 100,000 of them need no measuring.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keys stay with the line, which passes Up, Down and Enter on to the list.
    m_list->setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(m_query);
    layout->addWidget(m_list);
    m_query->installEventFilter(this);
    connect(m_query, &QLineEdit::textChanged, this,
        [this](const QString &query) { guarded([&] { showMatches(query); }); });
    connect(m_list, &QListView::activated, this,
        [this](const QModelIndex &index) { guarded([&] { play(index.row()); }); });

    const QRect area(over->mapToGlobal(QPoint(0, 0)), over->size());
    const int width = std::max(area.width(), 260);
    resize(width, std::clamp(area.height(), 160, 360));
    move(area.left() + (area.width() - width) / 2, area.top());

    takePlaylist();
    showMatches(QString());
    // Before a word is typed the list opens at the song that plays.
    choose(m_results->rowOf(module.CurrentIndex));
    m_query->setFocus();
}

JumpBox::~JumpBox() = default;

int JumpBox::chosenEntry() const
{
    return m_results->entry(m_list->currentIndex().row());
}

void JumpBox::takePlaylist()
{
    const StringList &files = m_module->state().PlaylistFiles;
    m_paths = files.items();
    m_revision = files.revision();
    m_search = PlaylistSearch(m_paths, m_module->knownTags());
}

void JumpBox::showMatches(const QString &query)
{
    if (!m_module)
        return;
    // The list changed while the box was open: the search follows it.
    if (m_module->state().PlaylistFiles.revision() != m_revision)
        takePlaylist();
    m_results->showEntries(m_paths, m_search.find(query));
    choose(0);
}

void JumpBox::choose(int row)
{
    const int rows = m_results->rowCount();
    if (rows == 0)
        return;
    const QModelIndex index = m_results->index(std::clamp(row, 0, rows - 1));
    m_list->setCurrentIndex(index);
    m_list->scrollTo(index);
}

void JumpBox::play(int row)
{
    const int entry = m_results->entry(row);
    if (entry < 0 || !m_module)
        return;
    TDataModule1 &module = *m_module;
    const StringList &files = module.state().PlaylistFiles;
    // The list changed under the box: the chosen song is found by its path, wherever it went.
    const int index = files.revision() == m_revision ? entry : files.indexOf(m_paths.at(entry));
    if (index < 0) {
        showMatches(m_query->text());
        return;
    }
    close();
    // The playlist window shows the song found, in the middle of its rows.
    const int top = module.state().PlaylistTopIndex;
    if (module.playlistView() && (index < top || index >= top + PlaylistRows))
        module.scrollBy(index - top - PlaylistRows / 2);
    // As a press on the entry's row in the playlist window.
    module.PlayEntry(1, index, 1);
}

bool JumpBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_query || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int row = m_list->currentIndex().row();
    const auto page = [this] {
        return std::max(1, m_list->viewport()->height() / std::max(1, m_list->sizeHintForRow(0)));
    };
    switch (static_cast<QKeyEvent *>(event)->key()) {
    case Qt::Key_Up:
        choose(row - 1);
        return true;
    case Qt::Key_Down:
        choose(row + 1);
        return true;
    case Qt::Key_PageUp:
        choose(row - page());
        return true;
    case Qt::Key_PageDown:
        choose(row + page());
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        play(row);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

} // namespace zorvy
