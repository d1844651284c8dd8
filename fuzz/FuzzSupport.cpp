#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace zorvy::fuzz {

void startApplication()
{
    // The readers warn about every damaged input; at millions of inputs that is only noise.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
            std::abort();
        }
    });
    static int argc = 1;
    static char name[] = "zorvy";
    static char *argv[] = {name, nullptr};
    // Never destroyed: the fuzzer ends the process with exit(), and tearing Qt down under it
    // gains nothing.
    static auto *application = new QCoreApplication(argc, argv);
    Q_UNUSED(application);
}

QString scratchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        fail(__FILE__, __LINE__, "folder.isValid()");
    return folder.path();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fail(__FILE__, __LINE__, "the scratch file is written");
}

void fail(const char *file, int line, const char *condition)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace zorvy::fuzz

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    zorvy::fuzz::startApplication();
    return 0;
}
