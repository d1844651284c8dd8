#pragma once

#include <QColor>
#include <QString>

namespace zorvy::skingen {

enum class WindowShape
{
    Rounded,
    Chamfered
};

// Everything that tells one generated skin from another: the geometry is shared, so every
// shipped skin places its elements alike and differs in colour and shape.
struct Theme
{
    QString name;
    QColor key; // painted where the windows are transparent
    WindowShape shape;
    int corner; // window corner radius or chamfer
    int buttonRadius; // -1: half the button height (pill)
    QColor bodyTop, bodyBottom, bodyEdge, bodyHighlight;
    QColor stripTop, stripBottom; // the title strip of each window
    QColor panel, panelEdge, panelShadow; // text fields: text on them is always black
    QColor caption; // printed labels on the panels
    QColor title; // printed labels on the body
    QColor buttonTop, buttonBottom, buttonEdge, icon;
    QColor pressedTop, pressedBottom, pressedEdge;
    QColor accent, accentLight;
    QColor ledOff, ledOffEdge;
    QColor groove, grooveEdge;
    QColor vuLow, vuMid, vuHigh;
};

const Theme &zorvyTheme();
const Theme &darkTheme();

} // namespace zorvy::skingen
