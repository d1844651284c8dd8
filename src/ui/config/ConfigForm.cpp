#include "ui/config/ConfigForm.h"

#include "core/MainView.h"
#include "core/Settings.h"
#include "core/SettingsTable.h"
#include "core/SharedState.h"
#include "platform/Application.h"
#include "skin/SkinBitmaps.h"
#include "ui/MissingSkin.h"
#include "ui/WindowContext.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace zorvy {

namespace {

// The mask's blank: it shows while editing and is a blank in the text.
constexpr QChar MaskBlank = u'_';

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

TConfigForm::TConfigForm(SharedState &state, SettingsStore &settings, WindowContext &context)
    : QWidget(nullptr,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
            | Qt::MSWindowsFixedSizeDialogHint)
    , m_state(state)
    , m_settings(settings)
    , m_context(context)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window may be hidden in the notification area: closing the dialog must not end
    // the program as the last window would.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("[Zorvy]"));
    createControls();
    connectControls();
    FormCreate();
}

TConfigForm::~TConfigForm() = default;

void TConfigForm::connectControls()
{
    // Every control runs the one handler, and so do the changes made from code: filling the
    // controls leaves Apply enabled before the dialog is shown.
    const auto edited = [this] { CheckBox2Click(); };
    for (QCheckBox *box :
        {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7, CheckBox8})
        connect(box, &QCheckBox::toggled, this, edited);
    connect(Edit1, &QLineEdit::textChanged, this, edited);
    connect(ComboBox1, &QComboBox::editTextChanged, this, edited);
    // The time field tells only of clicks (eventFilter), so typing into it edits nothing.
    MaskEdit1->installEventFilter(this);

    const auto click = [this](QPushButton *button, void (TConfigForm::*handler)()) {
        connect(button, &QPushButton::clicked, this,
            [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    click(Button1, &TConfigForm::Button1Click);
    click(Button2, &TConfigForm::Button2Click);
    click(Button3, &TConfigForm::Button3Click);
    click(Button4, &TConfigForm::Button4Click);
    click(Button5, &TConfigForm::Button5Click);
    click(Button6, &TConfigForm::Button6Click);
}

void TConfigForm::FormCreate()
{
    LoadSettings();
    for (const SettingRow &row : settingsTable()) {
        QWidget *control = row.control ? findChild<QWidget *>(QLatin1String(row.control)) : nullptr;
        if (!control)
            continue;
        const QString text = settingText(row, m_state);
        if (auto *box = qobject_cast<QCheckBox *>(control))
            box->setChecked(text == QLatin1String("1"));
        else if (control == MaskEdit1)
            setTimeText(text);
        else if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->setText(text);
        else if (auto *list = qobject_cast<QComboBox *>(control))
            list->setEditText(text);
    }
    FillSkinList();
}

void TConfigForm::LoadSettings()
{
    // From here the run's own state stays as the windows show it (LoadScope::Dialog).
    zorvy::LoadSettings(m_state, m_settings, {}, m_context.programFolder(), LoadScope::Dialog);
}

void TConfigForm::FillSkinList()
{
    QDir skins(skinsFolder(m_context.programFolder()));
    QStringList names = skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The file system lists in no useful order.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    // Adding the first item would make it the text; the name typed or read stays.
    const QString text = ComboBox1->currentText();
    {
        const QSignalBlocker quiet(ComboBox1);
        ComboBox1->addItems(names);
        ComboBox1->setCurrentIndex(-1);
        ComboBox1->setEditText(text);
    }
}

void TConfigForm::showPage(QWidget *page, QPushButton *button)
{
    for (QWidget *panel : {GeneralPanel, PlayListPanel, SkinPanel})
        panel->setVisible(panel == page);
    for (QPushButton *pageButton : {Button1, Button2, Button3})
        pageButton->setEnabled(pageButton != button);
}

void TConfigForm::Button1Click()
{
    showPage(GeneralPanel, Button1);
}

void TConfigForm::Button2Click()
{
    showPage(PlayListPanel, Button2);
}

void TConfigForm::Button3Click()
{
    showPage(SkinPanel, Button3);
}

void TConfigForm::CheckBox2Click()
{
    UserEdit(true);
}

void TConfigForm::UserEdit(bool edited)
{
    if (edited)
        Button6->setEnabled(true);
}

QString TConfigForm::timeText() const
{
    QString text = MaskEdit1->displayText();
    text.replace(MaskBlank, u' ');
    return text;
}

void TConfigForm::setTimeText(const QString &text)
{
    // Given the whole text, the mask skips an unfilled digit and moves the digits after it up:
    // " 7:30" would show as "7_:30". Each character put in at its own place keeps the unfilled
    // ones where they stand.
    MaskEdit1->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u' ')
            continue;
        MaskEdit1->setCursorPosition(int(i));
        MaskEdit1->insert(text.at(i));
    }
    MaskEdit1->setCursorPosition(0);
}

void TConfigForm::SaveSettings()
{
    QString skinName = ComboBox1->currentText();
    if (skinName != m_state.SkinName) {
        const QString folder = skinsFolder(m_context.programFolder()) + u'/' + skinName;
        if (!skinFolderComplete(folder)) {
            // The skin in use stays, and so does its name: the next start must find it.
            showMissingSkinFiles(folder);
            skinName = m_state.SkinName;
            ComboBox1->setEditText(skinName);
        }
    }
    m_settings.writeValues(settingValues(SettingWrite::Dialog, [&](const SettingRow &row) {
        QWidget *control = row.control ? findChild<QWidget *>(QLatin1String(row.control)) : nullptr;
        if (auto *box = qobject_cast<QCheckBox *>(control))
            return flag(box->isChecked());
        if (control == MaskEdit1)
            return timeText();
        if (control == ComboBox1)
            return skinName;
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            return edit->text();
        // Kept as it was read: the dialog does not show it.
        return settingText(row, m_state);
    }));
    const QString folderInUse = m_state.SkinFolder;
    LoadSettings();
    // A new skin shows at once on every open window, never piecemeal.
    if (m_state.SkinFolder != folderInUse && !m_context.reloadSkins())
        showMissingSkinFiles(m_state.SkinFolder);
}

void TConfigForm::Button6Click()
{
    SaveSettings();
    Button6->setEnabled(false);
}

void TConfigForm::Button4Click()
{
    // Ok saves even when nothing was edited; a failed save keeps the dialog open.
    Button6Click();
    Button5Click();
}

void TConfigForm::Button5Click()
{
    close();
}

void TConfigForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_state.ConfigShown = false;
    m_context.RedrawElement(MainView::ConfigButton);
}

void TConfigForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

bool TConfigForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == MaskEdit1 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        CheckBox2Click();
    return QWidget::eventFilter(watched, event);
}

} // namespace zorvy
