#pragma once

#include "core/DataModule.h"
#include "core/SharedState.h"
#include "support/FakeEngine.h"
#include "support/FileContents.h"
#include "support/RecordingMainView.h"
#include "support/RecordingPlaylistView.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

namespace zorvy {

/// The diode bar as 18 characters, segment 1 first: '1' from segment first to last, '0' for
/// the dark ones.
inline QString litRun(int first, int last)
{
    QString text;
    for (int k = 1; k <= 18; ++k)
        text += k >= first && k <= last ? u'1' : u'0';
    return text;
}

/// What every controller and window test starts from: a fresh shared state, real files in a
/// fresh folder, and a shuffle draw that answers randomResult and notes each count it is
/// asked for.
struct PlayerFixture
{
    /// An ID3v1 block with the given title and artist (other fields blank).
    static QByteArray id3v1(const QByteArray &title, const QByteArray &artist)
    {
        QByteArray tag("TAG");
        tag += title.leftJustified(30, '\0', true);
        tag += artist.leftJustified(30, '\0', true);
        tag += QByteArray(30 + 4 + 30, '\0');
        tag += char(12);
        return tag;
    }

    /// Writes a file of 256 zero bytes, then the tag if one is given; returns its path.
    QString makeFile(const QString &name, const QByteArray &tag = QByteArray())
    {
        const QString path = dir.filePath(name);
        if (!test::writeFile(path, QByteArray(256, '\0') + tag))
            throw std::runtime_error("cannot write " + path.toStdString());
        return path;
    }

    /// Puts n existing files "Artist i - Song i.mp3" (i from 0) into the playlist; returns
    /// their paths.
    QStringList fill(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths.append(makeFile(QStringLiteral("Artist %1 - Song %1.mp3").arg(i)));
        state.PlaylistFiles.assign(paths);
        return paths;
    }

    /// The scripted shuffle draw, for TDataModule1::setRandom.
    std::function<int(int)> draw()
    {
        return [this](int count) {
            drawCounts.append(count);
            return randomResult;
        };
    }

    QTemporaryDir dir;
    SharedState state;
    int randomResult = 0;
    QList<int> drawCounts;
};

/// A controller over a fake engine and recording windows.
struct ControllerFixture : PlayerFixture
{
    ControllerFixture()
    {
        module.setRandom(draw());
        module.setPlaylistView(&playlistView);
    }

    void clearCalls()
    {
        engine.calls.clear();
        view.calls.clear();
        playlistView.calls.clear();
    }

    FakeEngine engine;
    RecordingMainView view;
    RecordingPlaylistView playlistView;
    TDataModule1 module {state, engine, view};
};

} // namespace zorvy
