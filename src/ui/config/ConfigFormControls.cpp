/*
 * Builds the configuration dialog's widgets in code: a black strip across the top holding a
 * painted banner, three page panels stacked in one rectangle below it, and a button bar along the
 * bottom. Of the pages, only the general one starts visible. Small helpers create each control on
 * its page at a fixed place and raise its height to what the system font needs. Finally, the
 * eleven editing controls get object names so they can be looked up by name. createControls has to
 * run before any code reads the member pointers, since it is what sets them.
 */
#include "ui/config/ConfigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

namespace zorvy {

namespace {

// The dialog's fixed client size: BannerHeight (60) plus the page height of 249 set in page() plus
// ButtonBarHeight (41) fills exactly 350.
constexpr int ClientWidth = 497;
constexpr int ClientHeight = 350;
constexpr QPoint ClientPosition(241, 278);
constexpr int BannerHeight = 60;
constexpr int ButtonBarHeight = 41;

// The picture across the top: the player's name in amber on a dark blue fade.
QPixmap drawBanner()
{
    // The gradient fill covers every pixel, so the pixmap's uninitialized contents never show.
    QPixmap banner(500, 50);
    QPainter painter(&banner);
    QLinearGradient fade(0, 0, 500, 0);
    fade.setColorAt(0, QColor(0x1c, 0x22, 0x33));
    fade.setColorAt(1, Qt::black);
    painter.fillRect(banner.rect(), fade);
    painter.setRenderHint(QPainter::Antialiasing);
    // If this family is not installed, Qt's font matching picks a substitute; pixel sizes keep the
    // text height independent of screen resolution.
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(QColor(0xf5, 0xa6, 0x23));
    painter.drawText(QRect(20, 0, 300, 50), Qt::AlignVCenter, QStringLiteral("Zorvy"));
    QFont caption = title;
    caption.setPixelSize(13);
    caption.setBold(false);
    painter.setFont(caption);
    painter.setPen(QColor(0x5f, 0xd3, 0xf3));
    // Right- and bottom-aligned in a box that ends at x 480 and y 44, so the caption sits at the
    // banner's right end, 6 pixels above its bottom edge.
    painter.drawText(
        QRect(130, 0, 350, 44), Qt::AlignRight | Qt::AlignBottom, QStringLiteral("configuration"));
    return banner;
}

// The given place and size; never lower than the control needs for the system's font, which
// may be larger than the one these sizes were made for.
template<typename Control> Control *place(Control *control, int x, int y, int width, int height)
{
    // A negative width becomes 0, giving an empty control. The height is the larger of the request
    // and the size hint: a check box asked for 17 whose hint is 20 comes out 20 high.
    control->setGeometry(x, y, std::max(width, 0), std::max(height, control->sizeHint().height()));
    return control;
}

// A check box whose width follows its caption.
QCheckBox *checkBox(const QString &caption, QWidget *page, int x, int y, int width = 0)
{
    auto *box = new QCheckBox(caption, page);
    // Width 0 means the caption's hint alone; a given width such as 97 for "Use timer" is kept
    // unless the caption needs more.
    return place(box, x, y, std::max(width, box->sizeHint().width()), 17);
}

QLabel *label(const QString &caption, QWidget *page, int x, int y)
{
    auto *text = new QLabel(caption, page);
    return place(text, x, y, text->sizeHint().width(), text->sizeHint().height());
}

QWidget *page(QWidget *parent, bool visible)
{
    auto *panel = new QWidget(parent);
    // All pages share the same rectangle directly under the banner, so visibility alone decides
    // which one is seen.
    panel->setGeometry(0, BannerHeight, ClientWidth, 249);
    panel->setVisible(visible);
    return panel;
}

QPushButton *button(const QString &caption, QWidget *bar, int x, bool enabled = true)
{
    auto *pushButton = new QPushButton(caption, bar);
    pushButton->setGeometry(x, 8, 75, 25);
    pushButton->setEnabled(enabled);
    // With this off, a button that gets focus does not become the default button that Enter
    // presses.
    pushButton->setAutoDefault(false);
    return pushButton;
}

} // namespace

void TConfigForm::createControls()
{
    // Set before any control is created, so every size hint used by place() reflects the system
    // font.
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setGeometry(QRect(ClientPosition, QSize(ClientWidth, ClientHeight)));
    setFixedSize(ClientWidth, ClientHeight);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 0, ClientWidth, BannerHeight);
    QPalette black = Panel1->palette();
    black.setColor(QPalette::Window, Qt::black);
    Panel1->setPalette(black);
    // Without auto-fill, a child widget does not paint its palette's Window colour, and the strip
    // would not be black.
    Panel1->setAutoFillBackground(true);
    Image1 = new QLabel(Panel1);
    // Shifted 5 pixels left, so the fade's first 5 columns fall outside the panel and the picture
    // ends at x 495, leaving 2 black columns of Panel1 on the right; it sits 5 below the top of
    // the 60-high strip.
    Image1->setGeometry(-5, 5, 500, 50);
    Image1->setPixmap(drawBanner());

    GeneralPanel = page(this, true);
    CheckBox2 = checkBox(QStringLiteral("Use timer"), GeneralPanel, 10, 10, 97);
    Label2 = label(QStringLiteral("Timer"), GeneralPanel, 10, 30);
    MaskEdit1 = place(new QLineEdit(GeneralPanel), 100, 27, 125, 21);
    // An optional and a required hour digit, the separator, two required minute digits.
    MaskEdit1->setInputMask(QStringLiteral("09:99;_"));
    MaskEdit1->setMaxLength(5);
    CheckBox3 = checkBox(QStringLiteral("Autoplay"), GeneralPanel, 10, 60);
    CheckBox7 = checkBox(QStringLiteral("Always on top"), GeneralPanel, 10, 90);

    PlayListPanel = page(this, false);
    CheckBox4 = checkBox(QStringLiteral("Use MP3 directory"), PlayListPanel, 10, 10, 156);
    Label1 = label(QStringLiteral("MP3 directory"), PlayListPanel, 10, 30);
    Edit1 = place(new QLineEdit(QStringLiteral("Edit1"), PlayListPanel), 100, 27, 125, 21);
    CheckBox5 = checkBox(QStringLiteral("Read extended info on load"), PlayListPanel, 10, 60, 212);
    CheckBox1 = checkBox(QStringLiteral("Dock playlist"), PlayListPanel, 10, 90);
    CheckBox8 = checkBox(QStringLiteral("Dock equalizer"), PlayListPanel, 10, 120);

    SkinPanel = page(this, false);
    CheckBox6 = checkBox(QStringLiteral("Use skin"), SkinPanel, 10, 10);
    Label3 = label(QStringLiteral("Skin"), SkinPanel, 9, 30);
    ComboBox1 = new QComboBox(SkinPanel);
    // A name can be typed as well as picked; a typed one is not added to the list.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Placed after setEditable, so the height floor uses the editable box's size hint.
    place(ComboBox1, 100, 27, 125, 21);

    Panel2 = new QWidget(this);
    // The bar starts at y 309 (350 − 41), right under the pages, which end at 60 + 249.
    Panel2->setGeometry(0, ClientHeight - ButtonBarHeight, ClientWidth, ButtonBarHeight);
    // Buttons are 75 wide at x 1, 75 and 149, so each overlaps its neighbour by one pixel. General
    // starts disabled because its page is the one showing; Apply (Button6) starts disabled until
    // something is edited.
    Button1 = button(QStringLiteral("&general"), Panel2, 1, false);
    Button2 = button(QStringLiteral("&playlist/eq"), Panel2, 75);
    Button3 = button(QStringLiteral("&skin"), Panel2, 149);
    Button5 = button(QStringLiteral("&Cancel"), Panel2, 273);
    Button6 = button(QStringLiteral("&Apply"), Panel2, 347, false);
    Button4 = button(QStringLiteral("&Ok"), Panel2, 421);

    // The settings table names the controls that show its values.
    const std::pair<QWidget *, const char *> named[]
        = {{CheckBox1, "CheckBox1"}, {CheckBox2, "CheckBox2"}, {CheckBox3, "CheckBox3"},
            {CheckBox4, "CheckBox4"}, {CheckBox5, "CheckBox5"}, {CheckBox6, "CheckBox6"},
            {CheckBox7, "CheckBox7"}, {CheckBox8, "CheckBox8"}, {Edit1, "Edit1"},
            {MaskEdit1, "MaskEdit1"}, {ComboBox1, "ComboBox1"}};
    for (const auto &[control, name] : named)
        control->setObjectName(QLatin1String(name));
}

} // namespace zorvy
