#include "ui/main/MainForm.h"

#include "audio/AudioEngine.h"
#include "core/DataModule.h"
#include "platform/Application.h"

#include <QTimer>

namespace zorvy {

void TMainForm::openHandedOverFile(const QString &path)
{
    if (isMinimized())
        showNormal();
    else if (isVisible())
        raise();
    activateWindow();
    m_instanceFiles.append({path, QString()});
    takeInstanceFiles();
}

void TMainForm::runHandedOverCommand(const QString &name, const QString &argument)
{
    m_instanceFiles.append({argument, name});
    takeInstanceFiles();
}

void TMainForm::startUpDone()
{
    m_startingUp = false;
    takeInstanceFiles();
    // Autoplay is a press on Play once everything has started, unless a song handed in on the
    // command line plays already.
    if (m_state.Autoplay && !m_instanceStarted && !m_closed && DataModule1 && !m_state.IsPlaying
        && m_state.PlayButtonUp)
        guarded([this] { DataModule1->PlayEntry(1, DataModule1->CurrentIndex, 0); });
}

void TMainForm::takeInstanceFiles()
{
    // During the start-up the controller may be scanning the music folder (handling events as
    // it goes); after the close the lists are gone.
    if (m_startingUp || m_closed || !DataModule1)
        return;
    while (!m_awaitingStart && !m_instanceFiles.isEmpty()) {
        const InstanceRequest request = m_instanceFiles.takeFirst();
        if (!request.command.isEmpty()) {
            if (m_commandRunner)
                guarded([&] { m_commandRunner(request.command, request.path); });
            // A command may have closed the window.
            if (m_closed)
                return;
            continue;
        }
        guarded([&] { takeInstanceFile(request.path); });
    }
}

void TMainForm::keepHandedOverFiles()
{
    QStringList paths;
    for (const InstanceRequest &request : std::as_const(m_instanceFiles)) {
        if (request.command.isEmpty())
            paths.append(request.path);
    }
    m_instanceFiles.clear();
    // A close during the start-up stores nothing, so there is no list to keep them in.
    if (m_startingUp || !DataModule1 || paths.isEmpty())
        return;
    guarded([&] { DataModule1->openPaths(paths, OpenMode::Add); });
}

void TMainForm::takeInstanceFile(const QString &path)
{
    if (!DataModule1->openPaths({path}, OpenMode::AddAndPlay))
        return;
    m_instanceStarted = true;
    if (m_state.PlayButtonUp || !XaudioPlayer1)
        return;
    // The start is under way until the engine reports its state; the next file waits
    // for that, with a limit in case no report ever comes.
    m_awaitingStart = true;
    const int token = ++m_startToken;
    auto *engine = XaudioPlayer1.get();
    auto resume = [this, token] {
        if (!m_awaitingStart || token != m_startToken)
            return;
        m_awaitingStart = false;
        QTimer::singleShot(0, this, [this] { takeInstanceFiles(); });
    };
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(engine, &AudioEngine::NotifyPlayerState, this, [resume, connection](int) {
        disconnect(*connection);
        resume();
    });
    QTimer::singleShot(2000, this, resume);
}

} // namespace zorvy
