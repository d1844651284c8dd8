#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the application object Qt needs, a scratch folder for readers
// that take a path, and checks that stop the run (the fuzzer keeps the input that failed).

namespace zorvy::fuzz {

/// Creates the application object once (named "zorvy", as the player names itself). Every
/// target gets it before its first input: FuzzSupport defines libFuzzer's initialize hook.
void startApplication();

/// The fuzzer's bytes, not copied: a read past their end is caught as one.
inline QByteArray inputBytes(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

/// A folder of this process's own, removed at exit.
QString scratchFolder();
/// Replaces the file's content with bytes; stops the run when that fails.
void writeFile(const QString &path, const QByteArray &bytes);

/// Prints what went wrong and aborts, so the fuzzer reports the input.
[[noreturn]] void fail(const char *file, int line, const char *condition);

} // namespace zorvy::fuzz

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::zorvy::fuzz::fail(__FILE__, __LINE__, #condition);                                   \
    } while (false)
