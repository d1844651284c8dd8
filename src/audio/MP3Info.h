#pragma once

#include <QObject>
#include <QString>

namespace zorvy {

/// Reads the ID3v1 tag (the last 128 bytes of a file) when Filename is set, and writes it back
/// in place with Save.
class TMP3Info : public QObject
{
    Q_OBJECT
public:
    explicit TMP3Info(QObject *owner = nullptr);

    QString Filename() const { return m_filename; }
    /// Stores the name and reads that file's tag at once.
    void setFilename(const QString &filename);

    QString Artist() const { return m_artist; }
    QString Title() const { return m_title; }
    QString Album() const { return m_album; }
    QString Year() const { return m_year; }
    QString Comment() const { return m_comment; }
    QString Genre() const { return m_genre; }
    int GenreID() const { return m_genreId; }
    bool Valid() const { return m_valid; }
    QString Error() const { return m_error; }

    void setArtist(const QString &artist);
    void setTitle(const QString &title);
    void setAlbum(const QString &album);
    void setYear(const QString &year);
    void setComment(const QString &comment);
    void setGenreID(int genreId);

    /// Writes the properties over the file's existing tag; the file's length never changes.
    void Save();

    /// The genre name of a number 0 to 114.
    static QString genreName(int genreId);

Q_SIGNALS:
    void onChangeFile(QObject *sender);
    void onChange(QObject *sender);
    void onError(QObject *sender);

private:
    void ReadTag();

    QString m_filename;
    QString m_artist;
    QString m_title;
    QString m_album;
    QString m_year;
    QString m_comment;
    QString m_genre;
    QString m_tagMarker;
    int m_genreId = 12;
    bool m_valid = false;
    QString m_error;
};

} // namespace zorvy
