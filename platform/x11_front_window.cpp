/*
 * Asks the X server which window is active and where a window lies, in two ways. active and place
 * send their questions and wait for the answers. activeAsLastAnswered and placeAsLastAnswered read
 * the answers to what their previous call asked and then ask again for the next, which spares a
 * polling caller most of the wait but shows the state as of that earlier call. Connection keeps
 * the open questions, and each cookie has to be read or discarded once.
 */
#include "platform/x11_front_window.h"

#include "platform/x11_ewmh_link.h"

#include <cstdlib>
#include <utility>

namespace {

// An error answer is taken and freed: left unasked for it would be queued
// as an event on a connection nobody reads events from, growing for good.
void freeXError(xcb_generic_error_t*& error) {
    std::free(error);
    error = nullptr;
}

}  // namespace

struct X11FrontWindow::Connection : X11EwmhLink {
    // The questions of one window's place, sent together.
    struct PlaceQuestion {
        xcb_window_t window = 0;
        xcb_get_geometry_cookie_t geometry{};
        xcb_translate_coordinates_cookie_t origin{};
        std::optional<xcb_get_property_cookie_t> extents;
    };

    // The question of activeAsLastAnswered() whose answer is still to be read.
    std::optional<xcb_get_property_cookie_t> asked;
    // The questions of placeAsLastAnswered() whose answers are still to be read.
    std::optional<PlaceQuestion> placeAsked;
    // The base class closes the connection after this body has run, so c can still be used here.
    ~Connection() {
        if (asked) xcb_discard_reply(c, asked->sequence);
        if (placeAsked) discard(*placeAsked);
    }

    PlaceQuestion ask(xcb_window_t w) {
        PlaceQuestion q;
        q.window = w;
        // Sends without waiting for replies, so the questions share one round trip.
        q.geometry = xcb_get_geometry(c, w);
        // The geometry's own position is relative to the parent, which may be a window manager's
        // frame; this gives the corner in root coordinates.
        q.origin = xcb_translate_coordinates(c, w, root, 0, 0);
        if (ewmhReady) q.extents = xcb_ewmh_get_frame_extents(&ewmh, w);
        return q;
    }

    std::optional<Place> read(const PlaceQuestion& q) {
        xcb_generic_error_t* error = nullptr;
        xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, q.geometry, &error);
        freeXError(error);
        xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(c, q.origin, &error);
        freeXError(error);
        xcb_ewmh_get_extents_reply_t extents{};
        const bool framed = q.extents && xcb_ewmh_get_frame_extents_reply(&ewmh, *q.extents, &extents, &error);
        freeXError(error);
        std::optional<Place> place;
        // A window that has gone brings errors instead of replies and so has no place. Missing
        // extents only leave the frame equal to the client area.
        if (geometry && at) {
            const QRect client(at->dst_x, at->dst_y, geometry->width, geometry->height);
            place = Place{client, client};
            // A client of 400x300 at 100,100 with extents of 4 left, 4 right, 24 top and 4 bottom
            // gets a frame of 408x328 at 96,76.
            if (framed)
                place->frame = client.adjusted(-int(extents.left), -int(extents.top), int(extents.right),
                                               int(extents.bottom));
        }
        std::free(geometry);
        std::free(at);
        return place;
    }

    void discard(const PlaceQuestion& q) {
        xcb_discard_reply(c, q.geometry.sequence);
        xcb_discard_reply(c, q.origin.sequence);
        if (q.extents) xcb_discard_reply(c, q.extents->sequence);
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
    // The first call has no open question, so it sends one and waits for it.
    const xcb_get_property_cookie_t question =
        conn_->asked ? *conn_->asked : xcb_ewmh_get_active_window(&conn_->ewmh, conn_->screen);
    xcb_window_t window = 0;
    const bool answered = xcb_ewmh_get_active_window_reply(&conn_->ewmh, question, &window, nullptr);
    conn_->asked = xcb_ewmh_get_active_window(&conn_->ewmh, conn_->screen);
    // Without the flush the new question could sit in the buffer until the next call, which would
    // then wait for the whole round trip.
    xcb_flush(conn_->c);
    return answered ? window : 0;
}

std::optional<X11FrontWindow::Place> X11FrontWindow::place(quint64 window) {
    // X window numbers have 32 bits; the cast would cut a larger one down to some other window's
    // number.
    if (!conn_ || window == 0 || window > 0xFFFFFFFFu) return std::nullopt;
    return conn_->read(conn_->ask(static_cast<xcb_window_t>(window)));
}

std::optional<X11FrontWindow::Place> X11FrontWindow::placeAsLastAnswered(quint64 window) {
    if (!conn_ || window == 0 || window > 0xFFFFFFFFu) return std::nullopt;
    const auto w = static_cast<xcb_window_t>(window);
    // Emptied before its cookies are used, so they cannot be read or discarded a second time.
    std::optional<Connection::PlaceQuestion> question = std::exchange(conn_->placeAsked, std::nullopt);
    if (question && question->window != w) {
        // Replies about another window are of no use here, but left unclaimed they would stay
        // queued in xcb.
        conn_->discard(*question);
        question.reset();
    }
    // After a change of window the question is asked afresh and waited for, so the answer belongs
    // to the window named.
    const std::optional<Place> answer = conn_->read(question ? *question : conn_->ask(w));
    conn_->placeAsked = conn_->ask(w);
    xcb_flush(conn_->c);
    return answer;
}

std::optional<QRect> X11FrontWindow::frameRect(quint64 window) {
    const std::optional<Place> p = place(window);
    return p ? std::optional<QRect>(p->frame) : std::nullopt;
}
