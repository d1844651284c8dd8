#pragma once

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zorvy {

class SettingsStore;
class WindowContext;
struct SharedState;

/// The configuration dialog: an ordinary dialog whose three pages edit the settings. It is
/// built from the settings file each time it opens, writes it on Apply and Ok, and frees itself
/// when it closes. The main window opens at most one (ConfigShown says whether it exists).
class TConfigForm : public QWidget
{
    Q_OBJECT
public:
    TConfigForm(SharedState &state, SettingsStore &settings, WindowContext &context);
    ~TConfigForm() override;

    /// Reads the settings, fills the controls from them, then lists the skins.
    void FormCreate();
    /// Clears ConfigShown and redraws the main window's Config button.
    void FormClose();

    // The page buttons: each shows its own page and is disabled while it shows.
    void Button1Click();
    void Button2Click();
    void Button3Click();
    /// Apply: writes the settings, then is disabled.
    void Button6Click();
    /// Ok: Apply (enabled or not), then Cancel.
    void Button4Click();
    /// Cancel: closes the dialog, writing nothing.
    void Button5Click();

    /// The shared handler of every editing control.
    void CheckBox2Click();
    /// Enables Apply when edited is set; does nothing otherwise.
    void UserEdit(bool edited);
    /// Writes the controls to the settings file and reads the settings again. A changed skin
    /// is checked first: one that lacks files is reported and the skin in use is kept (and
    /// written); a complete one is taken by every open window at once.
    void SaveSettings();
    /// Lists the folders of the skins folder, in name order without regard to case.
    void FillSkinList();

    /// The time field's text: five characters, the separator in the middle and a blank for
    /// each digit not filled in.
    QString timeText() const;
    /// Shows a time in that form: each blank stays an unfilled digit where it stands.
    void setTimeText(const QString &text);

    // The controls, named as the settings' documentation names them.
    QWidget *Panel1;
    QLabel *Image1;
    QWidget *GeneralPanel;
    QCheckBox *CheckBox2; // Use timer
    QLabel *Label2;
    QLineEdit *MaskEdit1;
    QCheckBox *CheckBox3; // Autoplay
    QCheckBox *CheckBox7; // Always on top
    QWidget *PlayListPanel;
    QCheckBox *CheckBox4; // Use MP3 directory
    QLabel *Label1;
    QLineEdit *Edit1;
    QCheckBox *CheckBox5; // Read extended info on load
    QCheckBox *CheckBox1; // Dock playlist
    QCheckBox *CheckBox8; // Dock equalizer
    QWidget *SkinPanel;
    QCheckBox *CheckBox6; // Use skin
    QLabel *Label3;
    QComboBox *ComboBox1;
    QWidget *Panel2;
    QPushButton *Button1; // general
    QPushButton *Button2; // playlist/eq
    QPushButton *Button3; // skin
    QPushButton *Button5; // Cancel
    QPushButton *Button6; // Apply
    QPushButton *Button4; // Ok

protected:
    void closeEvent(QCloseEvent *event) override;
    /// The time field reports clicks only, not typing.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void connectControls();
    void showPage(QWidget *page, QPushButton *button);
    void LoadSettings();

    SharedState &m_state;
    SettingsStore &m_settings;
    WindowContext &m_context;
    bool m_closed = false;
};

} // namespace zorvy
