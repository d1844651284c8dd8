#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QPushButton;

namespace zorvy {

/// The about box: the logo stamped on a 320 x 200 image of 5-5-5 pixel words, dissolving into
/// colour noise and stamped again every 45 noise passes. Each box is its own window and is
/// destroyed when closed.
class TAboutForm : public QWidget
{
    Q_OBJECT
public:
    /// A uniform integer from 0 to bound - 1.
    using RandomFn = std::function<int(int bound)>;
    /// The seed of the built-in generator, taken once at creation.
    using ClockFn = std::function<quint64()>;

    static constexpr int ImageWidth = 320;
    static constexpr int ImageHeight = 200;
    static constexpr int LogoWidth = 280;
    static constexpr int LogoHeight = 77;
    static constexpr quint16 LogoWord = 31; // pure blue in 5-5-5
    static constexpr int StillTicks = 15;
    static constexpr int PassesPerStamp = 45;

    /// Without a random function the built-in generator is used, seeded from clock (the
    /// system clock when none is given).
    explicit TAboutForm(QWidget *parent = nullptr, ClockFn clock = {}, RandomFn random = {});

    /// The logo picture: pure blue (0, 0, 255) pixels form the logo, all else is background.
    static QImage makeLogoPicture();

    /// The 320 x 200 image of 16-bit words (blue in bits 0-4, green 5-9, red 10-14).
    const QImage &logoImage() const { return m_image; }
    QImage &logoImage() { return m_image; }
    /// Where the last stamp put the logo's top-left corner.
    QPoint stampOrigin() const { return m_stampOrigin; }

    /// Puts the logo at a random place; clearBox also blanks the box's other pixels.
    void stampLogo(bool clearBox);
    /// One pass of colour noise over the inner pixels, in place, column by column.
    void noisePass();

    void LogoTimerTimer();
    void Button1Click();

    QImage LogoPict;
    QPushButton *Button1 = nullptr;
    QTimer LogoTimer;
    int LogoTicks = 0;
    int LogoPasses = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    int random(int bound);
    std::uint32_t nextRandom();
    template<typename Draw> void noisePassWith(Draw &&draw);

    ClockFn m_clock;
    RandomFn m_random;
    std::uint64_t m_randomState = 0;
    QImage m_image;
    std::vector<bool> m_logoMask; // LogoWidth x LogoHeight, row by row
    QPoint m_stampOrigin;
    bool m_centred = false;
};

} // namespace zorvy
