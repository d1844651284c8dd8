#pragma once

#include "core/DataModule.h"
#include "core/SharedState.h"
#include "support/FakeEngine.h"
#include "support/RecordingMainView.h"
#include "support/RecordingPlaylistView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace zorvy {

/// A controller over a fake engine and recording windows, with real files in a fresh folder.
struct ControllerFixture
{
    ControllerFixture()
    {
        module.setRandom([this](int count) {
            drawCounts.append(count);
            return randomResult;
        });
        module.setPlaylistView(&playlistView);
    }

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
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        file.write(QByteArray(256, '\0') + tag);
        return path;
    }

    /// Puts n existing files "Artist i - Song i.mp3" (i from 0) into the playlist.
    QStringList fill(int n)
    {
        QStringList paths;
        for (int i = 0; i < n; ++i)
            paths.append(makeFile(QStringLiteral("Artist %1 - Song %1.mp3").arg(i)));
        state.PlaylistFiles.assign(paths);
        return paths;
    }

    void clearCalls()
    {
        engine.calls.clear();
        view.calls.clear();
        playlistView.calls.clear();
    }

    QTemporaryDir dir;
    SharedState state;
    FakeEngine engine;
    RecordingMainView view;
    RecordingPlaylistView playlistView;
    TDataModule1 module {state, engine, view};
    int randomResult = 0;
    QList<int> drawCounts;
};

} // namespace zorvy
