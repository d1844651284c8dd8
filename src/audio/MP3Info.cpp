#include "audio/MP3Info.h"

#include "audio/Id3v1Block.h"
#include "audio/TagText.h"

#include "platform/FilePath.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <unistd.h>

namespace zorvy {

namespace {

using id3v1::AlbumField;
using id3v1::ArtistField;
using id3v1::BlockSize;
using id3v1::CommentField;
using id3v1::Field;
using id3v1::GenreCount;
using id3v1::GenreOffset;
using id3v1::Marker;
using id3v1::TitleField;
using id3v1::YearField;
constexpr int OtherGenre = 12;

constexpr std::array<const char *, GenreCount> GenreNames = {
    "Blues",
    "Classic Rock",
    "Country",
    "Dance",
    "Disco",
    "Funk",
    "Grunge",
    "Hip-Hop",
    "Jazz",
    "Metal",
    "New Age",
    "Oldies",
    "Other",
    "Pop",
    "R&B",
    "Rap",
    "Reggae",
    "Rock",
    "Techno",
    "Industrial",
    "Alternative",
    "Ska",
    "Death Metal",
    "Pranks",
    "Soundtrack",
    "Euro-Techno",
    "Ambient",
    "Trip-Hop",
    "Vocal",
    "Jazz+Funk",
    "Fusion",
    "Trance",
    "Classical",
    "Instrumental",
    "Acid",
    "House",
    "Game",
    "Sound Clip",
    "Gospel",
    "Noise",
    "AlternRock",
    "Bass",
    "Soul",
    "Punk",
    "Space",
    "Meditative",
    "Instrumental Pop",
    "Instrumental Rock",
    "Ethnic",
    "Gothic",
    "Darkwave",
    "Techno-Industrial",
    "Electronic",
    "Pop-Folk",
    "Eurodance",
    "Dream",
    "Southern Rock",
    "Comedy",
    "Cult",
    "Gangsta",
    "Top 40",
    "Christian Rap",
    "Pop/Funk",
    "Jungle",
    "Native American",
    "Cabaret",
    "New Wave",
    "Psychadelic",
    "Rave",
    "Showtunes",
    "Trailer",
    "Lo-Fi",
    "Tribal",
    "Acid Punk",
    "Acid Jazz",
    "Polka",
    "Retro",
    "Musical",
    "Rock & Roll",
    "Hard Rock",
    "Folk",
    "Folk/Rock",
    "National Folk",
    "Swing",
    "Bebob",
    "Latin",
    "Revival",
    "Celtic",
    "Bluegrass",
    "Avantgarde",
    "Gothic Rock",
    "Progressive Rock",
    "Psychedelic Rock",
    "Symphonic Rock",
    "Slow Rock",
    "Big Band",
    "Chorus",
    "Easy Listening",
    "Acoustic",
    "Humour",
    "Speech",
    "Chanson",
    "Opera",
    "Chamber Music",
    "Sonata",
    "Symphony",
    "Booty Bass",
    "Primus",
    "Porn Groove",
    "Satire",
    "Slow Jam",
    "Club",
    "Tango",
    "Samba",
    "Folklore",
};

const QString MissingFileMessage = QStringLiteral("File doesn`t exist !");
const QString FormatMessage = QStringLiteral("Wrong file format !");
const QString SaveMessage = QStringLiteral("File doesn`t exist or is not valid !");

// UTF-8, or Latin-1 when the bytes are not valid UTF-8.
QString decodeText(const QByteArray &bytes)
{
    return TagTextDecoder().decode(bytes);
}

QString decodeField(const QByteArray &block, Field field)
{
    return decodeText(id3v1::fieldBytes(block, field));
}

// Latin-1 when every character fits, so 8-bit readers still show the text; otherwise UTF-8,
// cut before a character that would not fit whole. Latin-1 bytes that form valid UTF-8 would
// read back as other characters ("Ã©" as "é"), so such text goes as UTF-8 too.
QByteArray encodeField(const QString &text, Field field)
{
    const bool fitsLatin1
        = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (fitsLatin1) {
        const QByteArray latin1 = text.toLatin1().left(field.size);
        if (decodeText(latin1) == QString::fromLatin1(latin1))
            return latin1;
    }
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= field.size)
        return bytes;
    qsizetype end = field.size;
    while (end > 0 && (static_cast<uchar>(bytes.at(end)) & 0xC0) == 0x80)
        --end;
    return bytes.left(end);
}

// The first count characters, never splitting a surrogate pair.
QString firstCharacters(const QString &value, int count)
{
    qsizetype end = 0;
    for (int n = 0; n < count && end < value.size(); ++n) {
        const bool pair = value.at(end).isHighSurrogate() && end + 1 < value.size()
            && value.at(end + 1).isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return value.left(end);
}

// Opens the file through its bytes (a QFile given the name would lose those that are not
// UTF-8). Only regular files: opening a FIFO or a device could block or read without end.
bool openRegular(QFile &file, const QString &filename, QIODevice::OpenMode mode)
{
    if (pathKind(filename) != PathKind::File)
        return false;
    const int fd = openPath(filename, mode.testFlag(QIODevice::WriteOnly) ? O_RDWR : O_RDONLY);
    if (fd < 0)
        return false;
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QByteArray readLastBlock(const QString &filename)
{
    QFile file;
    if (!openRegular(file, filename, QIODevice::ReadOnly) || file.size() < BlockSize
        || !file.seek(file.size() - BlockSize))
        return {};
    return file.read(BlockSize);
}

} // namespace

TMP3Info::TMP3Info(QObject *owner)
    : QObject(owner)
{ }

QString TMP3Info::genreName(int genreId)
{
    if (genreId < 0 || genreId >= GenreCount)
        return {};
    return QString::fromLatin1(GenreNames.at(static_cast<std::size_t>(genreId)));
}

void TMP3Info::setFilename(const QString &filename)
{
    m_filename = filename;
    ReadTag();
}

void TMP3Info::setArtist(const QString &artist)
{
    m_artist = firstCharacters(artist, ArtistField.size);
    Q_EMIT onChange(this);
}

void TMP3Info::setTitle(const QString &title)
{
    m_title = firstCharacters(title, TitleField.size);
    Q_EMIT onChange(this);
}

void TMP3Info::setAlbum(const QString &album)
{
    m_album = firstCharacters(album, AlbumField.size);
    Q_EMIT onChange(this);
}

void TMP3Info::setYear(const QString &year)
{
    m_year = firstCharacters(year, YearField.size);
    Q_EMIT onChange(this);
}

void TMP3Info::setComment(const QString &comment)
{
    m_comment = firstCharacters(comment, CommentField.size);
    Q_EMIT onChange(this);
}

void TMP3Info::setGenreID(int genreId)
{
    // The tag holds one byte; Genre follows only at the next read.
    m_genreId = genreId & 0xFF;
    Q_EMIT onChange(this);
}

void TMP3Info::ReadTag()
{
    m_valid = true;
    // A folder has no tag to read: it counts as no file.
    const PathKind kind = pathKind(m_filename);
    if (kind == PathKind::Missing || kind == PathKind::Folder) {
        m_valid = false;
        m_error = MissingFileMessage;
        Q_EMIT onError(this);
        return;
    }

    const QByteArray block = readLastBlock(m_filename);
    if (block.size() == BlockSize)
        m_tagMarker = QString::fromLatin1(block.left(3));
    if (block.size() != BlockSize || !block.startsWith(Marker)) {
        m_valid = false;
        m_error = FormatMessage;
        Q_EMIT onError(this);
        return;
    }

    m_title = decodeField(block, TitleField);
    m_artist = decodeField(block, ArtistField);
    m_album = decodeField(block, AlbumField);
    m_comment = decodeField(block, CommentField);
    m_year = decodeField(block, YearField);
    m_genreId = static_cast<uchar>(block.at(GenreOffset));
    if (m_genreId >= GenreCount)
        m_genreId = OtherGenre;
    m_genre = genreName(m_genreId);
    Q_EMIT onChangeFile(this);
}

void TMP3Info::Save()
{
    // The tag must still be where the last read found it; otherwise the last 128 bytes may
    // now be audio, and writing over them would destroy it.
    const QByteArray current = readLastBlock(m_filename);
    if (!m_valid || current.size() != BlockSize || !current.startsWith(Marker)) {
        m_valid = false;
        m_error = SaveMessage;
        Q_EMIT onError(this);
        return;
    }

    QByteArray block(BlockSize, ' ');
    const auto put = [&block](Field field, const QString &text) {
        const QByteArray bytes = encodeField(text, field);
        std::copy(bytes.begin(), bytes.end(), block.begin() + field.offset);
    };
    block.replace(0, 3, Marker);
    put(TitleField, m_title);
    put(ArtistField, m_artist);
    put(AlbumField, m_album);
    put(CommentField, m_comment);
    put(YearField, m_year);
    block[GenreOffset] = static_cast<char>(m_genreId);

    // Write failures are not reported; opening without O_CREAT keeps a vanished file from
    // being created.
    QFile file;
    if (!openRegular(file, m_filename, QIODevice::ReadWrite) || !file.seek(file.size() - BlockSize))
        return;
    file.write(block);
}

} // namespace zorvy
