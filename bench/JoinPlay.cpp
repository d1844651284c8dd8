// Plays two files one into the other on the output ZORVY_AUDIO names and exits once the second
// ended: the second queued while the first plays, or, with --open, opened when the first ended
// (as a player without a queue does). For bench/join-silence.sh.

#include "audio/Mpg123Engine.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool open = arguments.removeAll(QStringLiteral("--open")) > 0;
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: zorvy-joinplay [--open] FIRST SECOND\n");
        return 2;
    }
    zorvy::Mpg123Engine engine;
    bool second = !open;
    QObject::connect(&engine, &zorvy::AudioEngine::NotifyPlayerState, &app, [&](int state) {
        if (state != int(zorvy::PlayerState::Ended))
            return;
        if (second) {
            // What is written is heard by now; the output closes with the engine.
            app.quit();
            return;
        }
        second = true;
        engine.InputOpen(arguments[1]);
        engine.Play();
    });
    QTimer::singleShot(60000, &app, [&app] { app.exit(1); });
    engine.InputOpen(arguments[0]);
    if (!open)
        engine.queueNext(arguments[1]);
    engine.Play();
    return app.exec();
}
