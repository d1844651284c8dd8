/*
 * Shows the about box: a logo picture is drawn once, turned into a pixel mask, stamped at a random
 * place on a 320 x 200 image of 16-bit 5-5-5 words, then dissolved by noise passes that rebuild
 * each inner pixel from its neighbours. A 100 ms timer drives the cycle: 15 still ticks, then one
 * noise pass per tick, and after 45 passes a new stamp over the noise. Random numbers come from an
 * injected function or from a built-in generator seeded once at creation. Closing stops the timer
 * and drops the image, after which the timer handler, the noise pass and the paint all find a null
 * image.
 */
#include "ui/about/AboutForm.h"

#include "platform/Version.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <cmath>

namespace zorvy {

namespace {

constexpr int ClientWidth = 312;
constexpr int ClientHeight = 198;
// Only this much of the image is copied to the window.
constexpr QRect ShownRect(0, 0, 319, 199);
// Stamp origins run from 0 to these values, both included, so the logo always fits.
constexpr int LastStampRow = 198 - TAboutForm::LogoHeight - 1;
// LastStampRow works out to 198 - 77 - 1 = 120, so the logo's last row lands at most on 120 + 76 =
// 196; this works out to 318 - 280 - 1 = 37.
constexpr int LastStampColumn = 318 - TAboutForm::LogoWidth - 1;
// Pure blue as pixel() reports it for an RGB32 picture, with full alpha; the mask matches this
// exact value.
constexpr QRgb LogoBlue = 0xff0000ff;

// The base word shifted left by the nearest integer to sum / 31, modulo 32, cut to 16 bits.
// sum / 31 never ends in exactly one half (2 * sum would be an odd multiple of 31), so
// (sum + 15) / 31 is the nearest integer.
inline quint16 noiseWord(quint32 base, quint32 sum)
{
    const quint32 shift = ((sum + 15) / 31) % 32;
    // Four neighbours summing to 46 give (46 + 15) / 31 = 1, a shift of 1; a shift of 16 to 31,
    // first reached at a sum of 481, keeps no bit of a 16-bit base, so the word is 0.
    return shift >= 16 ? 0 : static_cast<quint16>(base << shift);
}

} // namespace

TAboutForm::TAboutForm(QWidget *parent, ClockFn clock, RandomFn random)
    : QWidget(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
    , m_clock(std::move(clock))
    , m_random(std::move(random))
{
    // Closing deletes the widget, and the timer and image are members that go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    // paintEvent covers every pixel, with the image or with black, so Qt need not clear first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("About ") + QLatin1String(ProgramTitle));
    setFixedSize(ClientWidth, ClientHeight);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    // Built before FormCreate, which reads it into the mask.
    LogoPict = makeLogoPicture();
    Button1 = new QPushButton(QStringLiteral("c l o s e"), this);
    Button1->setGeometry(120, 172, 80, 25);
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    connect(Button1, &QPushButton::clicked, this, &TAboutForm::Button1Click);

    // 15 still ticks plus 45 passes make a cycle of 60 ticks, about 6 seconds.
    LogoTimer.setInterval(100);
    connect(&LogoTimer, &QTimer::timeout, this, &TAboutForm::LogoTimerTimer);

    FormCreate();
}

QImage TAboutForm::makeLogoPicture()
{
    QImage picture(LogoWidth, LogoHeight, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    // Antialiasing off keeps each pixel exactly blue or black; the mask takes only the exact
    // colour, so blended edges would drop out of the logo.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(LogoBlue));
    const QColor blue(LogoBlue);

    // A thin frame along all four edges.
    painter.fillRect(0, 0, LogoWidth, 1, blue);
    painter.fillRect(0, LogoHeight - 1, LogoWidth, 1, blue);
    painter.fillRect(0, 0, 1, LogoHeight, blue);
    painter.fillRect(LogoWidth - 1, 0, 1, LogoHeight, blue);

    // Block letters Z O R V Y, each 40 x 45 with strokes of 9.
    const int top = 9;
    const auto poly = [&painter](std::initializer_list<QPoint> points) {
        painter.drawPolygon(QPolygon(QList<QPoint>(points)));
    };
    int x = 16;
    painter.fillRect(x, top, 40, 9, blue); // Z
    painter.fillRect(x, top + 36, 40, 9, blue);
    poly({{x + 30, top + 9}, {x + 40, top + 9}, {x + 10, top + 36}, {x, top + 36}});
    x += 52;
    painter.fillRect(x, top, 40, 45, blue); // O
    painter.fillRect(x + 9, top + 9, 22, 27, Qt::black);
    for (const QPoint corner :
        {QPoint(x, top), QPoint(x + 36, top), QPoint(x, top + 41), QPoint(x + 36, top + 41)})
        painter.fillRect(QRect(corner, QSize(4, 4)), Qt::black);
    x += 52;
    painter.fillRect(x, top, 9, 45, blue); // R
    painter.fillRect(x, top, 40, 26, blue);
    painter.fillRect(x + 9, top + 9, 22, 8, Qt::black);
    painter.fillRect(x + 36, top, 4, 4, Qt::black);
    painter.fillRect(x + 36, top + 22, 4, 4, Qt::black);
    poly({{x + 16, top + 26}, {x + 27, top + 26}, {x + 40, top + 45}, {x + 29, top + 45}});
    x += 52;
    poly({{x, top}, {x + 10, top}, {x + 25, top + 45}, {x + 15, top + 45}}); // V
    poly({{x + 30, top}, {x + 40, top}, {x + 25, top + 45}, {x + 15, top + 45}});
    x += 52;
    poly({{x, top}, {x + 10, top}, {x + 25, top + 23}, {x + 15, top + 23}}); // Y
    poly({{x + 30, top}, {x + 40, top}, {x + 25, top + 23}, {x + 15, top + 23}});
    painter.fillRect(x + 15, top + 20, 10, 25, blue);
    painter.end();

    // A sound wave under the letters.
    for (int column = 16; column < LogoWidth - 16; ++column) {
        // Rows stay within 65 ± 4, and the second pixel reaches at most row 70 of 77.
        const int row = 65 + static_cast<int>(std::lround(4.0 * std::sin(column / 7.0)));
        picture.setPixel(column, row, LogoBlue);
        picture.setPixel(column, row + 1, LogoBlue);
    }
    return picture;
}

void TAboutForm::FormCreate()
{
    LogoTicks = 0;
    LogoPasses = 0;
    // Each pixel is one 16-bit word that stampLogo and the noise pass write directly; 0 is black.
    m_image = QImage(ImageWidth, ImageHeight, QImage::Format_RGB555);
    m_image.fill(0);

    m_logoMask.assign(static_cast<std::size_t>(LogoWidth * LogoHeight), false);
    for (int j = 0; j < LogoHeight; ++j)
        for (int k = 0; k < LogoWidth; ++k)
            m_logoMask[static_cast<std::size_t>(j * LogoWidth + k)]
                = LogoPict.pixel(k, j) == LogoBlue;

    // The seed is added between two generator steps, so the first output already depends on it.
    const quint64 seed = m_clock
        ? m_clock()
        : static_cast<quint64>(QDateTime::currentDateTimeUtc().toMSecsSinceEpoch());
    m_randomState = 0;
    nextRandom();
    m_randomState += seed;
    nextRandom();

    // Only this first stamp blanks its whole box.
    stampLogo(true);
    update(ShownRect);
    LogoTimer.start();
}

std::uint32_t TAboutForm::nextRandom()
{
    // PCG32 (XSH RR): fast, and every bit is well spread.
    const std::uint64_t old = m_randomState;
    // The 64-bit state advances by a linear congruential step; the output is an xorshift of the
    // old state, rotated right by its top five bits.
    m_randomState = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto mixed = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rotation = static_cast<std::uint32_t>(old >> 59U);
    return (mixed >> rotation) | (mixed << ((32U - rotation) & 31U));
}

int TAboutForm::random(int bound)
{
    // An injected answer is clamped into 0 to bound - 1, so it cannot index past the neighbour
    // array or the image.
    if (m_random)
        return qBound(0, m_random(bound), bound - 1);
    // The 32-bit draw times bound, keeping the high 32 bits, lands in 0 to bound - 1: for bound 8
    // that is the top three bits, as in noisePass.
    return static_cast<int>(
        (static_cast<std::uint64_t>(nextRandom()) * static_cast<std::uint32_t>(bound)) >> 32);
}

void TAboutForm::stampLogo(bool clearBox)
{
    // The row is drawn before the column, so a scripted random function is asked for bound 121 and
    // then 38.
    const int y0 = random(LastStampRow + 1);
    const int x0 = random(LastStampColumn + 1);
    m_stampOrigin = QPoint(x0, y0);
    for (int j = 0; j < LogoHeight; ++j) {
        auto *words = reinterpret_cast<quint16 *>(m_image.scanLine(y0 + j));
        for (int k = 0; k < LogoWidth; ++k) {
            // Without clearBox the pixels around the letters keep their noise.
            if (m_logoMask[static_cast<std::size_t>(j * LogoWidth + k)])
                words[x0 + k] = LogoWord;
            else if (clearBox)
                words[x0 + k] = 0;
        }
    }
}

template<typename Draw> void TAboutForm::noisePassWith(Draw &&draw)
{
    auto *words = reinterpret_cast<quint16 *>(m_image.bits());
    // Rows are stepped by the line length in words, which need not equal ImageWidth.
    const qsizetype stride = m_image.bytesPerLine() / 2;
    // Column by column and in place: each pixel sees the new values of those before it.
    for (int x = 1; x <= ImageWidth - 2; ++x) {
        for (int y = 1; y <= ImageHeight - 2; ++y) {
            quint16 *pixel = words + y * stride + x;
            const quint16 neighbours[8] = {pixel[-stride - 1], pixel[-stride], pixel[-stride + 1],
                pixel[-1], pixel[1], pixel[stride - 1], pixel[stride], pixel[stride + 1]};
            // Five draws per pixel in this order: one picks the word to shift, four more (repeats
            // allowed) pick the words whose sum sets the shift.
            const quint32 base = neighbours[draw()];
            quint32 sum = 0;
            for (int i = 0; i < 4; ++i)
                sum += neighbours[draw()];
            *pixel = noiseWord(base, sum);
        }
    }
}

void TAboutForm::noisePass()
{
    if (m_image.isNull())
        return;
    if (m_random)
        noisePassWith([this] { return random(8); });
    else
        noisePassWith([this] { return nextRandom() >> 29; });
}

void TAboutForm::LogoTimerTimer()
{
    if (m_image.isNull())
        return;
    ++LogoTicks;
    if (LogoTicks <= StillTicks)
        return;
    ++LogoPasses;
    noisePass();
    // The new stamp goes over the noise, and the reset counts give 15 still ticks again.
    if (LogoPasses >= PassesPerStamp) {
        stampLogo(false);
        LogoTicks = 0;
        LogoPasses = 0;
    }
    // ShownRect reaches past the 312 x 198 widget, so the whole widget is repainted.
    update(ShownRect);
}

void TAboutForm::Button1Click()
{
    LogoTimer.stop();
    close();
}

void TAboutForm::FormClose()
{
    LogoTimer.stop();
    // A null image stops a tick still queued, noisePass and paintEvent from touching freed pixels.
    m_image = QImage();
}

void TAboutForm::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_image.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(QPoint(0, 0), m_image, ShownRect);
}

void TAboutForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Centred on the first show only; a later show keeps the box where it was.
    if (m_centred)
        return;
    m_centred = true;
    if (const QScreen *where = screen())
        move(where->availableGeometry().center() - rect().center());
}

void TAboutForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

} // namespace zorvy
