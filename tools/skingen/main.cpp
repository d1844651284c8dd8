// Draws the shipped skins: zorvy-skingen <skins folder> [--preview <folder>]
#include "Preview.h"
#include "Skin.h"
#include "Theme.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Drawing text needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // An already set platform is kept. This must run before QGuiApplication is constructed,
        // because that is when the platform is chosen.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws Zorvy's shipped skins."));
    parser.addHelpOption();
    parser.addPositionalArgument(
        QStringLiteral("skins"), QStringLiteral("Folder to write the skins into."));
    const QCommandLineOption preview(QStringLiteral("preview"),
        QStringLiteral("Also write a PNG of the windows of each skin into <folder>."),
        QStringLiteral("folder"));
    parser.addOption(preview);
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        // showHelp ends the process with code 2, so exactly one positional argument remains below.
        parser.showHelp(2);
    }
    const QString root = parser.positionalArguments().constFirst();

    using namespace zorvy::skingen;
    // Each theme goes to root/<theme name>. The first failing write or preview ends the run with
    // code 1, and later themes are not written.
    for (const Theme *theme : {&zorvyTheme(), &darkTheme()}) {
        const GeneratedSkin skin = buildSkin(*theme);
        QString error;
        if (!skin.write(root + QLatin1Char('/') + theme->name, &error)) {
            std::fprintf(stderr, "zorvy-skingen: %s\n", qPrintable(error));
            return 1;
        }
        if (parser.isSet(preview)) {
            const QString folder = parser.value(preview);
            QDir().mkpath(folder);
            const QString file = folder + QLatin1Char('/') + theme->name + QStringLiteral(".png");
            // The image format follows the .png suffix of file.
            if (!previewImage(skin).save(file)) {
                std::fprintf(stderr, "zorvy-skingen: cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
