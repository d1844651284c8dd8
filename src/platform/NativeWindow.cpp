#include "platform/NativeWindow.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace zorvy {

namespace {

// WM_NORMAL_HINTS: 18 words (flags, x, y, width, height, min width, min height, max width,
// max height, ...) and the flags of the sizes in it.
constexpr std::uint32_t NormalHintsLength = 18;
constexpr std::uint32_t ProgramSize = 1 << 3;
constexpr std::uint32_t ProgramMinSize = 1 << 4;
constexpr std::uint32_t ProgramMaxSize = 1 << 5;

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
    const auto id = xcb_window_t(window.winId());
    // A window manager holds the window to the size hints, which Qt gave in its rounded size:
    // the hints get the exact size as the least and the most too, all else of them kept.
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, NormalHintsLength);
    if (xcb_get_property_reply_t *reply = xcb_get_property_reply(connection, cookie, nullptr)) {
        std::uint32_t hints[NormalHintsLength] = {};
        if (reply->format == 32) {
            const int length
                = std::min(xcb_get_property_value_length(reply) / 4, int(NormalHintsLength));
            std::copy_n(
                static_cast<const std::uint32_t *>(xcb_get_property_value(reply)), length, hints);
        }
        std::free(reply);
        const auto width = std::uint32_t(size.width());
        const auto height = std::uint32_t(size.height());
        hints[0] |= ProgramSize | ProgramMinSize | ProgramMaxSize;
        hints[3] = hints[5] = hints[7] = width;
        hints[4] = hints[6] = hints[8] = height;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NORMAL_HINTS,
            XCB_ATOM_WM_SIZE_HINTS, 32, NormalHintsLength, hints);
    }
    const std::uint32_t values[] = {std::uint32_t(size.width()), std::uint32_t(size.height())};
    xcb_configure_window(
        connection, id, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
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
