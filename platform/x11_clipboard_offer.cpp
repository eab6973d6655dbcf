/*
 * Holds the X clipboard through a window of its own on a private connection and hands the text to
 * programs that ask for it. offer claims the clipboard; waitTaken and waitLost then run the same
 * loop, serve, in which Connection::answer replies to each request. Requests are answered only
 * while a wait runs, so an offer needs one for a paste to get its text. The owner flag joins the
 * calls: offer sets it, a loss or withdraw clears it, and without it a wait returns false at once.
 */
#include "platform/x11_clipboard_offer.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <poll.h>

namespace {

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    // xcb hands out replies and events from malloc, hence free; for a null reply the deleter is
    // not run.
    return {reply, &std::free};
}

xcb_atom_t atomOf(xcb_connection_t* c, const char* name) {
    // The 0 has the server create the atom when it does not exist yet. Each call waits for its
    // reply.
    auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}  // namespace

struct X11ClipboardOffer::Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t clipboard = 0, targets = 0, utf8 = 0, text = 0;
    QByteArray bytes;
    bool owner = false;

    ~Connection() {
        // Closing the connection makes the server destroy the window, which ends its hold on the
        // clipboard.
        if (c) xcb_disconnect(c);
    }

    // Answers one request; true when it fetched the text itself.
    bool answer(const xcb_selection_request_event_t& request) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        // Stays so unless a branch below stores data; this is how a requestor learns that it was
        // refused.
        notify.property = XCB_ATOM_NONE;
        // A requestor of the old kind names no property: the target is it.
        const xcb_atom_t property = request.property != XCB_ATOM_NONE ? request.property : request.target;
        bool fetched = false;
        if (request.selection == clipboard && request.target == targets) {
            const xcb_atom_t offered[] = {targets, utf8, text, XCB_ATOM_STRING};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32,
                                sizeof offered / sizeof offered[0], offered);
            notify.property = property;
        } else if (request.selection == clipboard && (request.target == utf8 || request.target == text)) {
            // TEXT leaves the encoding to the owner, so both targets get a property of type
            // UTF8_STRING.
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, utf8, 8, uint32_t(bytes.size()),
                                bytes.constData());
            notify.property = property;
            fetched = true;
        } else if (request.selection == clipboard && request.target == XCB_ATOM_STRING) {
            // STRING means Latin-1 by X convention, so the UTF-8 bytes are converted first.
            const QByteArray latin1 = QString::fromUtf8(bytes).toLatin1();
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_STRING, 8,
                                uint32_t(latin1.size()), latin1.constData());
            notify.property = property;
            fetched = true;
        }
        xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
        // serve may go to sleep in poll next, so what is still in the output buffer has to go out
        // now.
        xcb_flush(c);
        return fetched;
    }
};

X11ClipboardOffer::X11ClipboardOffer() {
    auto conn = std::make_unique<Connection>();
    conn->c = xcb_connect(nullptr, nullptr);
    // xcb_connect gives an object even on failure, so its error state is asked. Returning here
    // leaves conn_ null, on which the other methods give up early.
    if (xcb_connection_has_error(conn->c)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn->c)).data;
    conn->window = xcb_generate_id(conn->c);
    // The window only serves as the clipboard's owner and is not mapped, so a 1x1 input-only one
    // is enough.
    xcb_create_window(conn->c, XCB_COPY_FROM_PARENT, conn->window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    conn->clipboard = atomOf(conn->c, "CLIPBOARD");
    conn->targets = atomOf(conn->c, "TARGETS");
    conn->utf8 = atomOf(conn->c, "UTF8_STRING");
    conn->text = atomOf(conn->c, "TEXT");
    conn_ = std::move(conn);
}

X11ClipboardOffer::~X11ClipboardOffer() = default;

bool X11ClipboardOffer::offer(const QString& text) {
    if (!conn_) return false;
    conn_->bytes = text.toUtf8();
    xcb_set_selection_owner(conn_->c, conn_->window, conn_->clipboard, XCB_CURRENT_TIME);
    // The server reports no error for a claim it ignores, so the owner is read back and compared.
    auto reply = owned(xcb_get_selection_owner_reply(conn_->c, xcb_get_selection_owner(conn_->c, conn_->clipboard),
                                                     nullptr));
    conn_->owner = reply && reply->owner == conn_->window;
    return conn_->owner;
}

void X11ClipboardOffer::withdraw(quint64 ownWindow) {
    if (!conn_) return;
    // After a loss seen by serve the clipboard is another program's and must not be cleared.
    if (conn_->owner) xcb_set_selection_owner(conn_->c, XCB_NONE, conn_->clipboard, XCB_CURRENT_TIME);
    conn_->owner = false;
    if (ownWindow != 0 && ownWindow <= 0xFFFFFFFFu) {
        const xcb_atom_t touched = atomOf(conn_->c, "_KIVO_CLIPBOARD_TIME");
        // Appending zero bytes leaves the property's content alone, yet the server still sends the
        // window a PropertyNotify, which carries its time.
        xcb_change_property(conn_->c, XCB_PROP_MODE_APPEND, xcb_window_t(ownWindow), touched, XCB_ATOM_STRING, 8, 0,
                            nullptr);
    }
    xcb_flush(conn_->c);
    // A round trip: both are done before the program goes on.
    owned(xcb_get_input_focus_reply(conn_->c, xcb_get_input_focus(conn_->c), nullptr));
}

bool X11ClipboardOffer::waitTaken(int timeoutMs) { return serve(Until::Taken, timeoutMs); }

bool X11ClipboardOffer::waitLost(int timeoutMs) { return serve(Until::Lost, timeoutMs); }

bool X11ClipboardOffer::serve(Until until, int timeoutMs) {
    if (!conn_ || !conn_->owner) return false;
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Empties the queue before poll: xcb may already have read events along with a reply, and
        // the socket would not show those.
        while (auto* event = xcb_poll_for_event(conn_->c)) {
            const auto own = owned(event);
            // The top bit marks events sent by another client; masking it lets both kinds match.
            switch (event->response_type & 0x7f) {
            case XCB_SELECTION_REQUEST:
                if (conn_->answer(*reinterpret_cast<xcb_selection_request_event_t*>(event)) && until == Until::Taken)
                    return true;
                break;
            // A loss ends either wait: as success for waitLost, as failure for waitTaken.
            case XCB_SELECTION_CLEAR: conn_->owner = false; return until == Until::Lost;
            default: break;
            }
        }
        if (xcb_connection_has_error(conn_->c)) return false;
        // Worked out anew each round, so a stream of events does not stretch the time allowed.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Tested after the queue, so a timeout of 0 still answers what has already arrived.
        if (left <= 0) return false;
        pollfd fd{xcb_get_file_descriptor(conn_->c), POLLIN, 0};
        ::poll(&fd, 1, int(left));
    }
}
