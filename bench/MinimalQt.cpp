// The yardstick for start-up time and memory: the least a Qt program does to show one
// 350x200 image in a frameless window.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

namespace {
class ImageWindow : public QWidget
{
public:
    ImageWindow()
        : m_image(350, 200, QImage::Format_RGB32)
    {
        m_image.fill(QColor(90, 120, 160));
        setWindowFlags(Qt::FramelessWindowHint);
        setFixedSize(m_image.size());
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

private:
    QImage m_image;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ImageWindow window;
    window.move(100, 100);
    window.show();
    return app.exec();
}
