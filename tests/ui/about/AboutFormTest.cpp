#include "ui/about/AboutForm.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <memory>

using zorvy::TAboutForm;

namespace {

quint16 word(const QImage &image, int x, int y)
{
    return reinterpret_cast<const quint16 *>(image.constScanLine(y))[x];
}

void fillWords(QImage &image, quint16 value)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *words = reinterpret_cast<quint16 *>(image.scanLine(y));
        std::fill(words, words + image.width(), value);
    }
}

// The bounding box of every word equal to value.
QRect boxOf(const QImage &image, quint16 value)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (word(image, x, y) == value)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Each stamp asks for its row first, then its column; the noise draws neighbour indices.
TAboutForm::RandomFn scripted(int row, int column, int neighbour = 0)
{
    auto stampCalls = std::make_shared<int>(0);
    return [=](int bound) {
        if (bound == 8)
            return neighbour;
        return (*stampCalls)++ % 2 == 0 ? row : column;
    };
}

TAboutForm::ClockFn fixedClock(quint64 seed)
{
    return [seed] { return seed; };
}

} // namespace

class TestAboutForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void logoPicture()
    {
        const QImage logo = TAboutForm::makeLogoPicture();
        QCOMPARE(logo.size(), QSize(TAboutForm::LogoWidth, TAboutForm::LogoHeight));
        int blue = 0;
        for (int y = 0; y < logo.height(); ++y)
            for (int x = 0; x < logo.width(); ++x)
                blue += logo.pixel(x, y) == qRgb(0, 0, 255) ? 1 : 0;
        QVERIFY(blue > 1000);
        QVERIFY(blue < logo.width() * logo.height() / 2);
    }

    void stampLiesInside_data()
    {
        QTest::addColumn<int>("row"); // scripted draws; -1 is the built-in generator
        QTest::addColumn<int>("column");
        QTest::addColumn<quint64>("seed");

        QTest::newRow("top left") << 0 << 0 << quint64(0);
        QTest::newRow("bottom right") << 120 << 37 << quint64(0);
        QTest::newRow("bottom left") << 120 << 0 << quint64(0);
        QTest::newRow("top right") << 0 << 37 << quint64(0);
        QTest::newRow("draws past the bound") << 500 << 500 << quint64(0);
        // -2: every draw is its bound's highest value, so the bounds themselves are checked.
        QTest::newRow("highest draws") << -2 << -2 << quint64(0);
        QTest::newRow("seed 1") << -1 << -1 << quint64(1);
        QTest::newRow("seed 12345") << -1 << -1 << quint64(12345);
        QTest::newRow("seed max") << -1 << -1 << ~quint64(0);
    }

    void stampLiesInside()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(quint64, seed);

        TAboutForm::RandomFn random;
        if (row == -2)
            random = [](int bound) { return bound - 1; };
        else if (row >= 0)
            random = scripted(row, column);
        TAboutForm form(nullptr, fixedClock(seed), random);
        form.LogoTimer.stop();
        const QPoint origin = form.stampOrigin();
        if (row == -2)
            QCOMPARE(origin, QPoint(37, 120));
        else if (row >= 0)
            QCOMPARE(origin, QPoint(qMin(column, 37), qMin(row, 120)));
        QVERIFY(origin.x() >= 0 && origin.x() <= 37);
        QVERIFY(origin.y() >= 0 && origin.y() <= 120);

        // The logo's frame touches its box's edges, so the stamped words outline the box.
        const QImage &image = form.logoImage();
        QCOMPARE(boxOf(image, TAboutForm::LogoWord),
            QRect(origin, QSize(TAboutForm::LogoWidth, TAboutForm::LogoHeight)));
        QVERIFY(QRect(0, 0, 320, 200).contains(boxOf(image, TAboutForm::LogoWord)));
        for (int j = 0; j < TAboutForm::LogoHeight; j += 3)
            for (int k = 0; k < TAboutForm::LogoWidth; k += 2) {
                const bool blue = form.LogoPict.pixel(k, j) == qRgb(0, 0, 255);
                QCOMPARE(word(image, origin.x() + k, origin.y() + j), blue ? 31 : 0);
            }
    }

    // Stamps from the built-in generator never leave the range.
    void stampsStayInRange()
    {
        TAboutForm form(nullptr, fixedClock(7));
        form.LogoTimer.stop();
        QRect reached(form.stampOrigin(), QSize(1, 1));
        for (int i = 0; i < 300; ++i) {
            form.stampLogo(false);
            reached |= QRect(form.stampOrigin(), QSize(1, 1));
        }
        QVERIFY(QRect(QPoint(0, 0), QPoint(37, 120)).contains(reached));
        QVERIFY(reached.width() > 30 && reached.height() > 100);
    }

    // Expected words follow from the pixel rule by hand: base V shifted left by
    // round(S / 31) mod 32, where S adds four neighbours, cut to 16 bits.
    void noisePass_data()
    {
        QTest::addColumn<int>("fill");
        QTest::addColumn<int>("neighbour"); // 0-2 above, 3 left, 4 right, 5-7 below
        QTest::addColumn<QList<int>>("column1"); // rows 1 to 5 of column 1 after the pass
        QTest::addColumn<bool>("uniform"); // every inner word equals column1's first

        // The lower-right neighbour is never visited before its pixel, so it still holds fill.
        QTest::newRow("zeros stay zero") << 0 << 7 << QList<int> {0, 0, 0, 0, 0} << true;
        // V = 31, S = 124, 124 / 31 = 4: 31 << 4.
        QTest::newRow("five of 31 give 496")
            << 31 << 7 << QList<int> {496, 496, 496, 496, 496} << true;
        // S = 16, 16 / 31 = 0.52 rounds up to 1 (cutting would leave 4).
        QTest::newRow("rounds up past a half") << 4 << 7 << QList<int> {8, 8, 8, 8, 8} << true;
        // S = 12, 12 / 31 = 0.39 rounds down to 0.
        QTest::newRow("rounds down below a half") << 3 << 7 << QList<int> {3, 3, 3, 3, 3} << true;
        // S = 992, 992 / 31 = 32, modulo 32 is 0.
        QTest::newRow("shift 32 wraps to 0")
            << 248 << 7 << QList<int> {248, 248, 248, 248, 248} << true;
        // S = 1024, 1024 / 31 = 33.03, modulo 32 is 1.
        QTest::newRow("shift 33 wraps to 1")
            << 256 << 7 << QList<int> {512, 512, 512, 512, 512} << true;
        // S = 496, 496 / 31 = 16: a shift of 16 leaves nothing.
        QTest::newRow("shift 16 gives 0") << 124 << 7 << QList<int> {0, 0, 0, 0, 0} << true;
        // Taking the pixel above, which the pass has already changed:
        // 8 -> S 32, shift 1: 16; S 64, shift 2: 64; S 256, shift 8: 16384;
        // S 65536, 2114 mod 32 = 2: 65536 cut to 16 bits is 0; then 0 stays 0.
        QTest::newRow("in place, column by column")
            << 8 << 1 << QList<int> {16, 64, 16384, 0, 0} << false;
    }

    void noisePass()
    {
        QFETCH(int, fill);
        QFETCH(int, neighbour);
        QFETCH(QList<int>, column1);
        QFETCH(bool, uniform);

        TAboutForm form(nullptr, fixedClock(1), scripted(0, 0, neighbour));
        form.LogoTimer.stop();
        QImage &image = form.logoImage();
        fillWords(image, static_cast<quint16>(fill));
        form.noisePass();

        for (int y = 1; y <= 5; ++y)
            QCOMPARE(int(word(image, 1, y)), column1.at(y - 1));
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x) {
                const bool edge = x == 0 || y == 0 || x == 319 || y == 199;
                if (edge)
                    QCOMPARE(int(word(image, x, y)), fill);
                else if (uniform)
                    QCOMPARE(int(word(image, x, y)), column1.first());
            }
    }

    void timerStandsStillThenAnimates()
    {
        TAboutForm form(nullptr, fixedClock(99));
        form.LogoTimer.stop();
        const QImage stamped = form.logoImage().copy();
        for (int tick = 1; tick <= 15; ++tick) {
            form.LogoTimerTimer();
            QCOMPARE(form.LogoTicks, tick);
            QCOMPARE(form.LogoPasses, 0);
            QCOMPARE(form.logoImage(), stamped);
        }
        form.LogoTimerTimer();
        QCOMPARE(form.LogoPasses, 1);
        QVERIFY(form.logoImage() != stamped);
        const QImage first = form.logoImage().copy();
        form.LogoTimerTimer();
        QVERIFY(form.logoImage() != first);
    }

    void restampAfterFortyFivePasses()
    {
        TAboutForm form(nullptr, fixedClock(5));
        form.LogoTimer.stop();
        for (int tick = 1; tick < 60; ++tick)
            form.LogoTimerTimer();
        QCOMPARE(form.LogoTicks, 59);
        QCOMPARE(form.LogoPasses, 44);
        form.LogoTimerTimer();
        QCOMPARE(form.LogoTicks, 0);
        QCOMPARE(form.LogoPasses, 0);

        // The new stamp shows whole at its place; the noise around it stays.
        const QPoint origin = form.stampOrigin();
        const QImage &image = form.logoImage();
        int nonZeroBackground = 0;
        for (int j = 0; j < TAboutForm::LogoHeight; ++j)
            for (int k = 0; k < TAboutForm::LogoWidth; ++k) {
                const quint16 value = word(image, origin.x() + k, origin.y() + j);
                if (form.LogoPict.pixel(k, j) == qRgb(0, 0, 255))
                    QCOMPARE(value, TAboutForm::LogoWord);
                else if (value != 0)
                    ++nonZeroBackground;
            }
        QVERIFY(nonZeroBackground > 0);
    }

    void paintShowsTheImage()
    {
        TAboutForm form(nullptr, fixedClock(3), scripted(10, 20));
        form.LogoTimer.stop();
        QCOMPARE(form.size(), QSize(312, 198));
        QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.Button1->text(), QStringLiteral("c l o s e"));
        QCOMPARE(form.Button1->geometry(), QRect(120, 172, 80, 25));
        QVERIFY(form.Button1->font().bold());

        const QImage shown = form.grab().toImage();
        // The frame's top-left pixel and a point inside the O's hole.
        QCOMPARE(shown.pixel(20, 10), qRgb(0, 0, 255));
        QCOMPARE(shown.pixel(19, 10), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(20 + 68 + 15, 10 + 9 + 15), qRgb(0, 0, 0));
        QCOMPARE(shown.pixel(20 + 68 + 2, 10 + 9 + 15), qRgb(0, 0, 255));
    }

    void severalBoxesAtOnce()
    {
        QPointer<TAboutForm> first = new TAboutForm(nullptr, fixedClock(1));
        QPointer<TAboutForm> second = new TAboutForm(nullptr, fixedClock(2));
        first->show();
        second->show();
        QVERIFY(first->isWindow() && second->isWindow());
        QVERIFY(first->LogoTimer.isActive() && second->LogoTimer.isActive());
        QCOMPARE(first->LogoTimer.interval(), 100);
        QVERIFY(first->logoImage().constBits() != second->logoImage().constBits());

        QTest::mouseClick(first->Button1, Qt::LeftButton);
        QTRY_VERIFY(first.isNull());
        QVERIFY(!second.isNull());
        QVERIFY(second->isVisible());
        QVERIFY(second->LogoTimer.isActive());

        // The remaining box goes on animating on its own timer.
        QTRY_VERIFY_WITH_TIMEOUT(second->LogoPasses > 0, 5000);
        second->close();
        QTRY_VERIFY(second.isNull());
    }
};

QTEST_MAIN(TestAboutForm)
#include "AboutFormTest.moc"
