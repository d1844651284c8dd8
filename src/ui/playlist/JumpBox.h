#pragma once

#include "core/PlaylistSearch.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListView;

namespace zorvy {

class TDataModule1;
class JumpResults;

/// A small box over the playlist that finds an entry by the words typed: the list below the
/// line shows the entries that match, Up and Down choose one, Enter plays it, Escape closes.
/// A click elsewhere closes it too. It frees itself when closed.
class JumpBox : public QWidget
{
    Q_OBJECT
public:
    /// Lies over the window over (the playlist window, or the main window without it).
    JumpBox(TDataModule1 &module, QWidget *over);
    ~JumpBox() override;

    QLineEdit *queryLine() const { return m_query; }
    QListView *resultList() const { return m_list; }
    /// The playlist index of the chosen entry; -1 when nothing matches.
    int chosenEntry() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The entries as the playlist now holds them, folded for the search.
    void takePlaylist();
    void showMatches(const QString &query);
    void choose(int row);
    void play(int row);

    QPointer<TDataModule1> m_module;
    QStringList m_paths; // the playlist when the search was made; shared, not copied
    quint64 m_revision = 0;
    PlaylistSearch m_search;
    QLineEdit *m_query;
    QListView *m_list;
    JumpResults *m_results;
};

} // namespace zorvy
