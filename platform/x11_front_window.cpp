#include "platform/x11_front_window.h"

#include "platform/x11_ewmh_link.h"

#include <cstdlib>

struct X11FrontWindow::Connection : X11EwmhLink {
    // The question of activeAsLastAnswered() whose answer is still to be read.
    std::optional<xcb_get_property_cookie_t> asked;
    ~Connection() {
        if (asked) xcb_discard_reply(c, asked->sequence);
    }
};

X11FrontWindow::X11FrontWindow() {
    auto conn = std::make_unique<Connection>();
    if (conn->open()) conn_ = std::move(conn);
}

X11FrontWindow::~X11FrontWindow() = default;

bool X11FrontWindow::connected() const { return conn_ != nullptr; }

quint64 X11FrontWindow::active() {
    if (!conn_ || !conn_->ewmhReady) return 0;
    xcb_window_t window = 0;
    if (!xcb_ewmh_get_active_window_reply(&conn_->ewmh, xcb_ewmh_get_active_window(&conn_->ewmh, conn_->screen),
                                          &window, nullptr))
        return 0;
    return window;
}

quint64 X11FrontWindow::activeAsLastAnswered() {
    if (!conn_ || !conn_->ewmhReady) return 0;
    const xcb_get_property_cookie_t question =
        conn_->asked ? *conn_->asked : xcb_ewmh_get_active_window(&conn_->ewmh, conn_->screen);
    xcb_window_t window = 0;
    const bool answered = xcb_ewmh_get_active_window_reply(&conn_->ewmh, question, &window, nullptr);
    conn_->asked = xcb_ewmh_get_active_window(&conn_->ewmh, conn_->screen);
    xcb_flush(conn_->c);
    return answered ? window : 0;
}

std::optional<QRect> X11FrontWindow::clientRect(quint64 window) {
    if (!conn_ || window == 0 || window > 0xFFFFFFFFu) return std::nullopt;
    const auto w = static_cast<xcb_window_t>(window);
    xcb_get_geometry_cookie_t g = xcb_get_geometry(conn_->c, w);
    xcb_translate_coordinates_cookie_t t = xcb_translate_coordinates(conn_->c, w, conn_->root, 0, 0);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(conn_->c, g, nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(conn_->c, t, nullptr);
    std::optional<QRect> rect;
    if (geometry && place) rect = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
    std::free(geometry);
    std::free(place);
    return rect;
}

std::optional<QRect> X11FrontWindow::frameRect(quint64 window) {
    std::optional<QRect> rect = clientRect(window);
    if (!rect || !conn_->ewmhReady) return rect;
    xcb_ewmh_get_extents_reply_t extents{};
    if (xcb_ewmh_get_frame_extents_reply(
            &conn_->ewmh, xcb_ewmh_get_frame_extents(&conn_->ewmh, static_cast<xcb_window_t>(window)), &extents,
            nullptr))
        rect = rect->adjusted(-int(extents.left), -int(extents.top), int(extents.right), int(extents.bottom));
    return rect;
}
