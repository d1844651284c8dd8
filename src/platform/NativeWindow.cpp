#include "platform/NativeWindow.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

namespace zorvy {

namespace {

xcb_connection_t *connectionFor(const QWidget &window)
{
    if (!window.isWindow() || !window.windowHandle() || !qGuiApp)
        return nullptr;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace

void fitNativeWindowSize(QWidget &window, QSize size)
{
    xcb_connection_t *connection = connectionFor(window);
    if (!connection || size.isEmpty())
        return;
    const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
    xcb_configure_window(connection, xcb_window_t(window.winId()),
        XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection);
}

void fitNativeWindowShape(QWidget &window, const QRegion &shape)
{
    xcb_connection_t *connection = connectionFor(window);
    if (!connection)
        return;
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(size_t(shape.rectCount()));
    for (const QRect &rect : shape) {
        rects.push_back({std::int16_t(rect.x()), std::int16_t(rect.y()),
            std::uint16_t(rect.width()), std::uint16_t(rect.height())});
    }
    // The region's rectangles are y-x banded already, which lets the server take them as they
    // are.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
        XCB_CLIP_ORDERING_YX_BANDED, xcb_window_t(window.winId()), 0, 0,
        std::uint32_t(rects.size()), rects.data());
    xcb_flush(connection);
}

} // namespace zorvy
