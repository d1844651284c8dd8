#pragma once

#include "core/MainView.h"

#include <QHash>
#include <QStringList>

#include <array>

namespace zorvy {

/// A main window for controller tests: keeps the last text of each field and records every
/// call as one line ("RedrawElement 9", "ShowText Title Song", "DrawVU 0.728 0",
/// "setCaptions [Zorvy] Song").
class RecordingMainView : public MainView
{
public:
    void RedrawElement(int element) override
    {
        calls.append(QStringLiteral("RedrawElement %1").arg(element));
    }
    void ShowText(const QString &section, int field, const QString &text) override
    {
        texts.insert(field, text);
        sections.insert(field, section);
        calls.append(QStringLiteral("ShowText ") + section + QLatin1Char(' ') + text);
    }
    void DrawDiode(int segment, int state) override
    {
        if (segment >= 1 && segment <= 18)
            diodes[std::size_t(segment - 1)] = state;
        calls.append(QStringLiteral("DrawDiode %1 %2").arg(segment).arg(state));
    }
    void DrawVU(double left, double right) override
    {
        vu = {left, right};
        calls.append(QStringLiteral("DrawVU %1 %2").arg(left).arg(right));
    }
    void setCaptions(const QString &text) override
    {
        caption = text;
        calls.append(QStringLiteral("setCaptions ") + text);
    }
    void ShowPlaylist() override { calls.append(QStringLiteral("ShowPlaylist")); }
    void ShowEqualizer() override { calls.append(QStringLiteral("ShowEqualizer")); }
    void showAbout() override { calls.append(QStringLiteral("showAbout")); }
    void showMainWindow() override { calls.append(QStringLiteral("showMainWindow")); }
    void raiseMainWindow() override { calls.append(QStringLiteral("raiseMainWindow")); }
    void closeMainWindow() override { calls.append(QStringLiteral("closeMainWindow")); }
    void RemoveTrayIcon() override { calls.append(QStringLiteral("RemoveTrayIcon")); }
    void applyScale() override { calls.append(QStringLiteral("applyScale")); }

    /// The last text shown in a field; "" when none was shown.
    QString text(int field) const { return texts.value(field); }
    /// The calls that start with prefix, in order.
    QStringList callsStartingWith(const QString &prefix) const
    {
        QStringList result;
        for (const QString &call : calls) {
            if (call.startsWith(prefix))
                result.append(call);
        }
        return result;
    }

    QStringList calls;
    QHash<int, QString> texts;
    QHash<int, QString> sections;
    std::array<int, 18> diodes {};
    std::array<double, 2> vu {};
    QString caption;
};

} // namespace zorvy
