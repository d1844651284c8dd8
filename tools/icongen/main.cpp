// Draws the program's icon files: zorvy-icongen <folder> writes the hicolor theme's
// <folder>/hicolor/<n>x<n>/apps/zorvy.png and hicolor/scalable/apps/zorvy.svg.
#include "platform/AppIcon.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

namespace {

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: zorvy-icongen <folder>\n");
        return 2;
    }
    const QString theme = arguments.at(1) + QStringLiteral("/hicolor/");
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString path = theme + QStringLiteral("%1x%1/apps/zorvy.png").arg(size);
        if (!QDir().mkpath(path.section(u'/', 0, -2))
            || !zorvy::appIconImage(size).save(path, "PNG")) {
            std::fprintf(stderr, "zorvy-icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString svg = theme + QStringLiteral("scalable/apps/zorvy.svg");
    if (!writeFile(svg, zorvy::appIconSvg())) {
        std::fprintf(stderr, "zorvy-icongen: cannot write %s\n", qPrintable(svg));
        return 1;
    }
    return 0;
}
