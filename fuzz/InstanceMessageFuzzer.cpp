// The instance socket's decoder: a stream of messages taken in chunks of any size decodes as
// the same messages read from the whole stream at once, the decoder never holds more than one
// message, and every message it yields is one the player can take as it is.

#include "FuzzSupport.h"

#include "core/InstanceMessage.h"

#include <QList>

#include <algorithm>

using namespace zorvy;

namespace {

using Kind = InstanceMessage::Kind;

bool same(const InstanceMessage &a, const InstanceMessage &b)
{
    return a.kind == b.kind && a.path == b.path && a.name == b.name && a.argument == b.argument;
}

void checkTakeable(const InstanceMessage &message)
{
    switch (message.kind) {
    case Kind::Path:
        FUZZ_CHECK(!message.path.isEmpty() && !message.path.contains('\0'));
        break;
    case Kind::Command:
        FUZZ_CHECK(isCommandName(message.name) && !message.argument.contains('\0'));
        break;
    default:
        FUZZ_CHECK(message.path.isEmpty() && message.name.isEmpty());
    }
}

// The messages of the whole stream, read front to back; stops at the first that is not whole.
QList<InstanceMessage> wholeStream(QByteArrayView bytes)
{
    QList<InstanceMessage> messages;
    for (;;) {
        InstanceMessage message = InstanceMessage::decode(bytes);
        if (message.kind == Kind::Incomplete || message.kind == Kind::Oversized) {
            messages.append(message);
            return messages;
        }
        FUZZ_CHECK(message.consumed >= 4 && message.consumed <= bytes.size());
        bytes = bytes.sliced(message.consumed);
        messages.append(message);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte sets the chunk size the connection delivers (1 to 256 bytes).
    const qsizetype chunk = qsizetype(data[0]) + 1;
    const QByteArray stream = fuzz::inputBytes(data + 1, size - 1);
    const QList<InstanceMessage> expected = wholeStream(stream);

    InstanceMessageDecoder decoder;
    QList<InstanceMessage> taken;
    qsizetype offset = 0;
    bool ended = false;
    while (!ended) {
        const qsizetype before = decoder.buffered();
        const qsizetype room = decoder.room();
        const qsizetype step = std::min({chunk, room, stream.size() - offset});
        decoder.feed(QByteArrayView(stream).sliced(offset, step));
        offset += step;
        FUZZ_CHECK(decoder.buffered() == before + step);
        FUZZ_CHECK(decoder.buffered() <= InstanceMessageDecoder::Capacity);
        for (;;) {
            const InstanceMessage message = decoder.next();
            checkTakeable(message);
            if (message.kind == Kind::Oversized) {
                taken.append(message);
                ended = true;
                break;
            }
            if (message.kind == Kind::Incomplete) {
                // A decoder full of one unfinished message would never make progress.
                FUZZ_CHECK(decoder.room() > 0);
                if (offset == stream.size()) {
                    taken.append(message);
                    ended = true;
                }
                break;
            }
            taken.append(message);
        }
    }

    FUZZ_CHECK(taken.size() == expected.size());
    for (qsizetype i = 0; i < taken.size(); ++i)
        FUZZ_CHECK(same(taken.at(i), expected.at(i)));
    return 0;
}
