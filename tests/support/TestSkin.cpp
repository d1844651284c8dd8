#include "TestSkin.h"

#include <QFile>

#include <stdexcept>

namespace zorvy::test {

namespace {

struct File
{
    const char *name;
    int width;
    int height;
};

// Buttons are 20 x 12, diode segments 8 x 6, VU bars 6 x 40.
constexpr File Files[] = {
    {"main.bmp", 350, 200},
    {"m_logo.bmp", 30, 20},
    {"m_exit_1.bmp", 12, 10},
    {"m_mini_1.bmp", 12, 10},
    {"m_vol_1.bmp", 20, 12},
    {"m_vol_2.bmp", 20, 12},
    {"m_mt_1.bmp", 20, 12},
    {"m_mt_2.bmp", 20, 12},
    {"m_bal_1.bmp", 20, 12},
    {"m_bal_2.bmp", 20, 12},
    {"m_shl_1.bmp", 20, 12},
    {"m_shl_2.bmp", 20, 12},
    {"m_rpt_1.bmp", 20, 12},
    {"m_rpt_2.bmp", 20, 12},
    {"m_cfg_1.bmp", 20, 12},
    {"m_cfg_2.bmp", 20, 12},
    {"m_eq_1.bmp", 20, 12},
    {"m_eq_2.bmp", 20, 12},
    {"m_pl_1.bmp", 20, 12},
    {"m_pl_2.bmp", 20, 12},
    {"m_prev_1.bmp", 20, 12},
    {"m_prev_2.bmp", 20, 12},
    {"m_stop_1.bmp", 20, 12},
    {"m_stop_2.bmp", 20, 12},
    {"m_play_1.bmp", 20, 12},
    {"m_play_2.bmp", 20, 12},
    {"m_paus_1.bmp", 20, 12},
    {"m_paus_2.bmp", 20, 12},
    {"m_next_1.bmp", 20, 12},
    {"m_next_2.bmp", 20, 12},
    {"m_diod_1.bmp", 8, 6},
    {"m_diod_2.bmp", 8, 6},
    {"m_vu_1.bmp", 6, 40},
    {"m_vu_2.bmp", 6, 40},
    {"playlist.bmp", 350, 500},
    {"p_logo.bmp", 30, 20},
    {"p_exit_1.bmp", 12, 10},
    {"p_pl_1.bmp", 20, 12},
    {"p_file_1.bmp", 20, 12},
    {"p_sav_1.bmp", 20, 12},
    {"p_sav_2.bmp", 20, 12},
    {"p_rm_1.bmp", 20, 12},
    {"p_rm_2.bmp", 20, 12},
    {"p_scru_1.bmp", 12, 12},
    {"p_scru_2.bmp", 12, 12},
    {"p_scrd_1.bmp", 12, 12},
    {"p_scrd_2.bmp", 12, 12},
    {"p_srt_1.bmp", 20, 12},
    {"p_srt_2.bmp", 20, 12},
    {"p_diod_1.bmp", 8, 100},
    {"p_diod_2.bmp", 8, 100},
    {"eq.bmp", 150, 59},
    {"e_exit_1.bmp", 12, 10},
    {"e_sav_1.bmp", 16, 10},
    {"e_lod_1.bmp", 16, 10},
    {"e_res_1.bmp", 16, 10},
    {"e_dbl_1.bmp", 16, 10},
    {"e_dbl_2.bmp", 16, 10},
    {"e_bar_1.bmp", 8, 40},
    {"e_bar_2.bmp", 8, 40},
};

int indexOf(const QString &file)
{
    for (int i = 0; i < int(std::size(Files)); ++i) {
        if (file == QLatin1String(Files[i].name))
            return i;
    }
    throw std::invalid_argument("not a skin file: " + file.toStdString());
}

// Distinct for every file (the red part alone differs), never black or white.
QRgb colourAt(int index)
{
    return qRgb(40 + index * 3, 250 - index * 3, 30 + (index * 53) % 200);
}

} // namespace

TestSkin::TestSkin()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder for the test skin");
    for (const File &file : Files) {
        QImage image(file.width, file.height, QImage::Format_RGB32);
        image.fill(colour(QLatin1String(file.name)));
        writeImage(QLatin1String(file.name), image);
    }
    writeLayout(defaultLayout());
}

QRgb TestSkin::colour(const QString &file) const
{
    return colourAt(indexOf(file));
}

QSize TestSkin::size(const QString &file) const
{
    const File &entry = Files[indexOf(file)];
    return QSize(entry.width, entry.height);
}

void TestSkin::writeImage(const QString &file, const QImage &image) const
{
    if (!image.convertToFormat(QImage::Format_RGB888).save(path(file), "BMP"))
        throw std::runtime_error("cannot write " + file.toStdString());
}

void TestSkin::remove(const QString &file) const
{
    QFile::remove(path(file));
}

void TestSkin::writeLayout(const QByteArray &text) const
{
    QFile file(path(QStringLiteral("Zorvy.cfg")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw std::runtime_error("cannot write the test layout");
}

QByteArray TestSkin::defaultLayout()
{
    return QByteArrayLiteral("[Main Logo]\nX1=6\nY1=128\n"
                             "[Main Exit]\nX1=334\nY1=4\n"
                             "[Main Minimize]\nX1=318\nY1=4\n"
                             "[Volume]\nX1=10\nY1=10\n"
                             "[Mute]\nX1=40\nY1=10\n"
                             "[Balance]\nX1=70\nY1=10\n"
                             "[Shuffle]\nX1=100\nY1=10\n"
                             "[Main Repeat]\nX1=130\nY1=10\n"
                             "[Config]\nX1=160\nY1=10\n"
                             "[Main EQ]\nX1=190\nY1=10\n"
                             "[Previous]\nX1=10\nY1=40\n"
                             "[Playlist]\nX1=40\nY1=40\n"
                             "[Stop]\nX1=70\nY1=40\n"
                             "[Play]\nX1=100\nY1=40\n"
                             "[Main Pause]\nX1=130\nY1=40\n"
                             "[Next]\nX1=160\nY1=40\n"
                             "[Main Diod]\nX1=8\nY1=177\n"
                             "[Main VU]\nX1=286\nY1=18\n"
                             "[Title]\nX1=10\nY1=70\nX2=200\nY2=84\n"
                             "[Artist]\nX1=10\nY1=86\nX2=200\nY2=100\n"
                             "[Length]\nX1=210\nY1=70\nX2=260\nY2=84\n"
                             "[Time]\nX1=210\nY1=86\nX2=260\nY2=100\n"
                             "[Current]\nX1=270\nY1=70\nX2=300\nY2=84\n"
                             "[Total]\nX1=270\nY1=86\nX2=300\nY2=100\n"
                             "[Bitrate]\nX1=10\nY1=104\nX2=60\nY2=118\n"
                             "[Frequency]\nX1=70\nY1=104\nX2=120\nY2=118\n"
                             "[Help]\nX1=130\nY1=104\nX2=300\nY2=118\nBold=0\n");
}

QStringList TestSkin::fileNames()
{
    QStringList names;
    for (const File &file : Files)
        names << QLatin1String(file.name);
    return names;
}

} // namespace zorvy::test
