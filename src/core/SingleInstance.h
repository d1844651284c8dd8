#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace zorvy {

/// The single-instance rule: one running player per user; a second start hands its command-line
/// files to it and ends.
///
/// The program entry uses it so:
///     if (!instance.tryBecomePrimary())
///         return instance.sendArguments(arguments) ? 0 : 1;   // no window is ever created
///     connect(&instance, &SingleInstance::instanceFile, mainForm, ...);
/// A command for the running player: a name ("play", "volume", "enqueue", ...) and its
/// argument, which may be a path.
struct RemoteCommand
{
    QString name;
    QString argument;
};

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~SingleInstance() override = default;

    /// Settles whether this process is the running instance. True also when the rule cannot be
    /// set up at all (the program then starts normally, alone). Call once.
    virtual bool tryBecomePrimary() = 0;

    /// Only when tryBecomePrimary() was false: hands each argument over, in order, and returns
    /// once the running instance has acknowledged all of them. Nothing is sent for an empty list.
    /// False when they could not be delivered.
    virtual bool sendArguments(const QStringList &arguments) = 0;

    /// Only when tryBecomePrimary() was false: hands the commands over, in order, and returns
    /// once the running instance has acknowledged all of them; reply then holds the answers
    /// of those that give one ("status"). False when they could not be delivered.
    virtual bool sendCommands(const QList<RemoteCommand> &commands, QByteArray *reply)
    {
        Q_UNUSED(commands)
        Q_UNUSED(reply)
        return false;
    }
    /// In the running instance: the answer to a "status" command, made at once when it comes.
    void setStatusReply(std::function<QByteArray()> status) { m_statusReply = std::move(status); }

    /// Why this start runs as a player of its own although others may run (the rule could not
    /// be set up); empty when the rule holds.
    QString aloneReason() const { return m_aloneReason; }
    /// Tells the user once, in a message box, when this start runs alone for that reason.
    void tellRunningAlone();

Q_SIGNALS:
    /// In the running instance: one handed-over path, an absolute path in the sender's terms.
    /// Emitted from the event loop once the message has been read and acknowledged, never
    /// inside the reading, so a receiver may run an event loop of its own (a message box).
    void instanceFile(const QString &path);
    /// In the running instance: one handed-over command other than "status", in its turn
    /// among the files and emitted the same way.
    void instanceCommand(const QString &name, const QString &argument);

protected:
    std::function<QByteArray()> m_statusReply;
    QString m_aloneReason;

private:
    bool m_toldAlone = false;
};

} // namespace zorvy
