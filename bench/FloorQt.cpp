// The floors the player's start-up, memory and CPU are measured against. Built twice:
// zorvy-textfloor shows one window holding one line of text in the system font, the least a
// Qt program does to show a window with text; zorvy-soundfloor is the same and also plays the
// file given through libmpg123 and libout123's default output, the least a Qt player does.
#include <QApplication>
#include <QLabel>

#ifdef FLOOR_SOUND
#include <mpg123.h>
#include <out123.h>

#include <QByteArray>

#include <thread>
#include <vector>
#endif

namespace {

#ifdef FLOOR_SOUND
// Decodes and plays the whole file on the default output; returns at its end or on an error.
void play(const QByteArray &path)
{
    mpg123_handle *decoder = mpg123_new(nullptr, nullptr);
    out123_handle *output = out123_new();
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (decoder && output && mpg123_open(decoder, path.constData()) == MPG123_OK
        && mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK
        && out123_open(output, nullptr, nullptr) == OUT123_OK
        && out123_start(output, rate, channels, encoding) == OUT123_OK) {
        std::vector<unsigned char> buffer(mpg123_outblock(decoder));
        size_t done = 0;
        int result = MPG123_OK;
        while (result == MPG123_OK || result == MPG123_NEW_FORMAT) {
            result = mpg123_read(decoder, buffer.data(), buffer.size(), &done);
            if (done > 0)
                out123_play(output, buffer.data(), done);
        }
        out123_drain(output);
    }
    out123_del(output);
    mpg123_delete(decoder);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("One line of text in the system font"));
    label.setWindowFlags(Qt::FramelessWindowHint);
    label.move(100, 100);
    label.show();
#ifdef FLOOR_SOUND
    if (argc > 1) {
        std::thread player(play, QByteArray(argv[1]));
        player.detach();
    }
#endif
    return app.exec();
}
