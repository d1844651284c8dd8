#include "ui/main/MainForm.h"

#include "core/DataModule.h"
#include "ui/playlist/JumpBox.h"

#include <QMenu>
#include <QWheelEvent>

#include <iterator>

namespace zorvy {

namespace {

struct KeyCommandEntry
{
    QKeyCombination key;
    void (*run)(TDataModule1 &);
    /// What the key opens instead, when it asks for a window rather than a command.
    void (TMainForm::*open)() = nullptr;
};

// The keys of every window of the player, without modifiers unless named.
const KeyCommandEntry KeyCommands[] = {
    {Qt::Key_Z, [](TDataModule1 &m) { m.previousCommand(); }},
    {Qt::Key_X, [](TDataModule1 &m) { m.playCommand(); }},
    {Qt::Key_C, [](TDataModule1 &m) { m.pauseOrResume(); }},
    {Qt::Key_V, [](TDataModule1 &m) { m.stopCommand(); }},
    {Qt::Key_B, [](TDataModule1 &m) { m.nextCommand(); }},
    {Qt::Key_Space, [](TDataModule1 &m) { m.playPause(); }},
    {Qt::Key_Left, [](TDataModule1 &m) { m.seekBy(-TMainForm::SeekStepMs); }},
    {Qt::Key_Right, [](TDataModule1 &m) { m.seekBy(TMainForm::SeekStepMs); }},
    {Qt::Key_Up, [](TDataModule1 &m) { m.stepVolume(1); }},
    {Qt::Key_Down, [](TDataModule1 &m) { m.stepVolume(-1); }},
    {Qt::Key_S, [](TDataModule1 &m) { m.toggleShuffle(); }},
    {Qt::Key_R, [](TDataModule1 &m) { m.toggleRepeat(); }},
    {Qt::Key_M, [](TDataModule1 &m) { m.toggleMute(); }},
    {Qt::Key_J, nullptr, &TMainForm::showJumpBox},
    {Qt::ControlModifier | Qt::Key_J, nullptr, &TMainForm::showJumpBox},
};

} // namespace

bool TMainForm::keyCommand(QKeyCombination key)
{
    if (key == QKeyCombination(Qt::ControlModifier, Qt::Key_Q)) {
        closeMainWindow();
        return true;
    }
    // Shift and the keypad change nothing; a key held with Ctrl, Alt or Meta is another one.
    const Qt::KeyboardModifiers modifiers
        = key.keyboardModifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    for (const KeyCommandEntry &entry : KeyCommands) {
        if (entry.key.key() != key.key() || entry.key.keyboardModifiers() != modifiers)
            continue;
        if (DataModule1 && XaudioPlayer1 && !m_closed) {
            if (entry.open)
                (this->*entry.open)();
            else
                entry.run(*DataModule1);
        }
        return true;
    }
    return false;
}

void TMainForm::showJumpBox()
{
    if (m_jumpBox || !DataModule1)
        return;
    // The box finds entries of the playlist: the user expects to see them, so the playlist
    // window opens with it.
    ShowPlaylist();
    QWidget *over = m_state.PlaylistShown && PlayListForm ? PlayListForm.data() : this;
    m_jumpBox = new JumpBox(*DataModule1, over);
    m_jumpBox->show();
    m_jumpBox->activateWindow();
}

JumpBox *TMainForm::jumpBox() const
{
    return m_jumpBox.data();
}

void TMainForm::openPlayerMenu(QPoint globalPosition)
{
    if (DataModule1 && DataModule1->PopupMenu1)
        DataModule1->PopupMenu1->popup(globalPosition);
}

void TMainForm::hookCommands(SkinnedWindow &window)
{
    window.setCommandHooks([this](QKeyCombination key) { return keyCommand(key); },
        [this](QPoint globalPosition) { openPlayerMenu(globalPosition); });
}

void TMainForm::wheelEvent(QWheelEvent *event)
{
    m_wheelAngle += event->angleDelta().y();
    const int steps = m_wheelAngle / QWheelEvent::DefaultDeltasPerStep;
    m_wheelAngle -= steps * QWheelEvent::DefaultDeltasPerStep;
    if (steps != 0 && DataModule1 && XaudioPlayer1 && !m_closed)
        DataModule1->stepVolume(steps);
    event->accept();
}

} // namespace zorvy
