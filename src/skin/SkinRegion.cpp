/*
 * Builds a window shape from a background image by cutting away every pixel of the key colour. The
 * constructor turns each row into runs of kept pixels, merges equal neighbouring rows into bands
 * and passes one rectangle per run per band to the region. When more than maxRects are needed, the
 * region stays the full rectangle. contains() later tests the kept image pixel by pixel against
 * the same key.
 */
#include "skin/SkinRegion.h"

#include <QLoggingCategory>

#include <vector>

Q_LOGGING_CATEGORY(lcSkinRegion, "zorvy.skin.region")

namespace zorvy {

namespace {

// Alpha is ignored, so ARGB and RGB pixels of one colour match.
constexpr QRgb ColourMask = 0x00ffffff;

// The kept pixels of one row as [left, right) pairs, in order.
void keptRuns(const QRgb *row, int width, QRgb key, std::vector<int> &runs)
{
    // Example: with key K, the row K,A,A,K,B gives runs {1,3,4,5}.
    runs.clear();
    int x = 0;
    while (x < width) {
        while (x < width && (row[x] & ColourMask) == key)
            ++x;
        if (x == width)
            break;
        const int left = x;
        while (x < width && (row[x] & ColourMask) != key)
            ++x;
        runs.push_back(left);
        runs.push_back(x);
    }
}

} // namespace

SkinShape::SkinShape(const QImage &background, QPoint key, int maxRects)
    : m_region(background.rect())
{
    if (background.isNull() || !background.valid(key))
        return;
    // Only 32-bit formats are kept as they are, so each scanline can be read as QRgb words.
    m_background = background.format() == QImage::Format_RGB32
            || background.format() == QImage::Format_ARGB32
        ? background
        : background.convertToFormat(QImage::Format_RGB32);
    m_key = m_background.pixel(key) & ColourMask;

    // Rows are cut into the runs they keep, and equal neighbouring rows are merged into one
    // band: that is the region's own banded form, so it is handed over as it stands instead of
    // being combined rectangle by rectangle.
    const int width = m_background.width();
    const int height = m_background.height();
    std::vector<QRect> rects;
    std::vector<int> band;
    std::vector<int> runs;
    int bandTop = 0;
    const auto closeBand = [&](int bottom) {
        for (size_t i = 0; i < band.size(); i += 2)
            rects.emplace_back(QPoint(band[i], bandTop), QPoint(band[i + 1] - 1, bottom - 1));
    };
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(m_background.constScanLine(y));
        keptRuns(row, width, m_key, runs);
        if (y > 0 && runs == band)
            continue;
        closeBand(y);
        // Checked at each band, so a very fragmented image stops early.
        if (static_cast<qint64>(rects.size()) > maxRects)
            break;
        band.swap(runs);
        bandTop = y;
    }
    if (static_cast<qint64>(rects.size()) <= maxRects)
        closeBand(height);

    if (static_cast<qint64>(rects.size()) > maxRects) {
        qCWarning(lcSkinRegion) << "window shape needs more than" << maxRects
                                << "rectangles; the window stays rectangular";
        m_refused = true;
        m_background = QImage();
        return;
    }
    // A single full-size rectangle means no pixel matched the key.
    m_shaped = !(rects.size() == 1 && rects.front() == background.rect());
    if (!m_shaped) {
        m_background = QImage();
        return;
    }
    m_region = QRegion();
    m_region.setRects(rects.data(), static_cast<int>(rects.size()));
}

bool SkinShape::contains(QPoint point) const
{
    if (!m_shaped)
        return m_region.boundingRect().contains(point);
    return m_background.valid(point) && (m_background.pixel(point) & ColourMask) != m_key;
}

QRegion skinRegion(const QImage &background, QPoint key, int maxRects)
{
    return SkinShape(background, key, maxRects).region();
}

} // namespace zorvy
