#include "platform/x11_windows.h"

#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace X11Windows {

namespace {

std::mutex sourceMutex;
std::optional<std::function<WindowList()>> installedSource;

struct Connection {
    xcb_connection_t* c = nullptr;
    xcb_ewmh_connection_t ewmh{};
    bool ewmhReady = false;
    // A connection the program lent, which stays open.
    bool lent = false;
    ~Connection() {
        if (ewmhReady) xcb_ewmh_connection_wipe(&ewmh);
        if (c && !lent) xcb_disconnect(c);
    }
};

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

QByteArray propertyBytes(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    auto reply = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 8) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

QString titleOf(Connection& conn, xcb_window_t window) {
    if (conn.ewmhReady) {
        const QByteArray utf8 = propertyBytes(conn.c, window, conn.ewmh._NET_WM_NAME, conn.ewmh.UTF8_STRING);
        if (!utf8.isEmpty()) return QString::fromUtf8(utf8);
    }
    return QString::fromLatin1(propertyBytes(conn.c, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY));
}

quint64 ownerOf(xcb_connection_t* c, xcb_window_t window) {
    auto reply = owned(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return 0;
    return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool isViewable(xcb_connection_t* c, xcb_window_t window) {
    auto reply = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Bottom to top, as X stacks them.
std::vector<xcb_window_t> stackedClients(Connection& conn, xcb_window_t root) {
    std::vector<xcb_window_t> ids;
    if (conn.ewmhReady) {
        xcb_ewmh_get_windows_reply_t list;
        if (xcb_ewmh_get_client_list_stacking_reply(&conn.ewmh, xcb_ewmh_get_client_list_stacking(&conn.ewmh, 0),
                                                    &list, nullptr) ||
            xcb_ewmh_get_client_list_reply(&conn.ewmh, xcb_ewmh_get_client_list(&conn.ewmh, 0), &list, nullptr)) {
            ids.assign(list.windows, list.windows + list.windows_len);
            xcb_ewmh_get_windows_reply_wipe(&list);
            if (!ids.empty()) return ids;
        }
    }
    // No window manager: the root's children are the top-level windows.
    auto tree = owned(xcb_query_tree_reply(conn.c, xcb_query_tree(conn.c, root), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        ids.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
    return ids;
}

WindowList displayWindows() {
    WindowList list;
    list.exists = [](quint64) { return false; };
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return list;

    auto conn = std::make_shared<Connection>();
    int screenNumber = 0;
    conn->c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(conn->c)) return list;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn->c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    if (!screens.rem) return list;
    const xcb_window_t root = screens.data->root;

    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(conn->c, &conn->ewmh);
    conn->ewmhReady = cookies && xcb_ewmh_init_atoms_replies(&conn->ewmh, cookies, nullptr);

    const std::vector<xcb_window_t> ids = stackedClients(*conn, root);
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        TopWindow w;
        w.handle = *it;
        w.owner = ownerOf(conn->c, *it);
        w.title = titleOf(*conn, *it);
        w.visible = isViewable(conn->c, *it);
        list.windows.push_back(std::move(w));
    }
    list.exists = [conn](quint64 handle) {
        if (handle == 0 || handle > 0xFFFFFFFFu) return false;
        auto reply = owned(xcb_get_window_attributes_reply(
            conn->c, xcb_get_window_attributes(conn->c, static_cast<xcb_window_t>(handle)), nullptr));
        return reply != nullptr;
    };
    return list;
}

enum class Request { Activate, Close, StackBelowModal };

// A connection to DISPLAY with the EWMH atoms, the lent one when given;
// false when there is none.
bool openDisplay(Connection& conn, int& screenNumber, void* lent = nullptr) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return false;
    if (lent) {
        conn.c = static_cast<xcb_connection_t*>(lent);
        conn.lent = true;
        char* host = nullptr;
        int display = 0;
        if (!xcb_parse_display(nullptr, &host, &display, &screenNumber)) screenNumber = 0;
        std::free(host);
    } else {
        conn.c = xcb_connect(nullptr, &screenNumber);
    }
    if (xcb_connection_has_error(conn.c)) return false;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(conn.c, &conn.ewmh);
    conn.ewmhReady = cookies && xcb_ewmh_init_atoms_replies(&conn.ewmh, cookies, nullptr);
    return conn.ewmhReady;
}

bool hasState(Connection& conn, xcb_window_t window, xcb_atom_t state) {
    xcb_ewmh_get_atoms_reply_t states;
    if (!xcb_ewmh_get_wm_state_reply(&conn.ewmh, xcb_ewmh_get_wm_state(&conn.ewmh, window), &states, nullptr))
        return false;
    bool found = false;
    for (uint32_t i = 0; i < states.atoms_len; ++i) found = found || states.atoms[i] == state;
    xcb_ewmh_get_atoms_reply_wipe(&states);
    return found;
}

// The modal dialog in use on the display, other than the window; none
// when the window in use is no modal dialog. A dialog just closed may still
// be named in use for a moment: one no longer shown is none.
xcb_window_t modalInUse(Connection& conn, int screenNumber, xcb_window_t window) {
    xcb_window_t active = XCB_WINDOW_NONE;
    if (!xcb_ewmh_get_active_window_reply(&conn.ewmh, xcb_ewmh_get_active_window(&conn.ewmh, screenNumber), &active,
                                          nullptr) ||
        active == window || active == XCB_WINDOW_NONE || !isViewable(conn.c, active) ||
        !hasState(conn, active, conn.ewmh._NET_WM_STATE_MODAL))
        return XCB_WINDOW_NONE;
    return active;
}

// Whether WM_CLASS (instance and class, each ended by a NUL) names the program.
bool ofProgram(xcb_connection_t* c, xcb_window_t window, const QByteArray& program) {
    const QByteArray names = propertyBytes(c, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    return names.split('\0').contains(program);
}

// The mark of a window in the always-on-top layer by the station's rule
// rather than by its own flag.
xcb_atom_t markAtom(xcb_connection_t* c) {
    static const char kName[] = "_KIVO_IN_FRONT";
    auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray propertyBytes32(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    auto reply = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ANY, 0, 1), nullptr));
    if (!reply || reply->format != 32) return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

xcb_window_t screenRoot(Connection& conn, int screenNumber) {
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(conn.c));
    for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
    return screens.rem ? screens.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

// The shown windows of the always-on-top layer that stand there by their
// own flag (none marked in front, none of the program passed over), other
// than the window; bottom first.
std::vector<xcb_window_t> keptOnTop(Connection& conn, int screenNumber, xcb_window_t window,
                                    const QByteArray& passedOver) {
    std::vector<xcb_window_t> kept;
    const xcb_window_t root = screenRoot(conn, screenNumber);
    if (root == XCB_WINDOW_NONE) return kept;
    const xcb_atom_t mark = markAtom(conn.c);
    for (const xcb_window_t other : stackedClients(conn, root))
        if (other != window && isViewable(conn.c, other) && hasState(conn, other, conn.ewmh._NET_WM_STATE_ABOVE) &&
            (mark == XCB_ATOM_NONE || propertyBytes32(conn.c, other, mark).isEmpty()) &&
            !ofProgram(conn.c, other, passedOver))
            kept.push_back(other);
    return kept;
}

bool sendRequest(Request request, quint64 handle) {
    if (handle == 0 || handle > 0xFFFFFFFFu) return false;
    Connection conn;
    int screenNumber = 0;
    if (!openDisplay(conn, screenNumber)) return false;
    const auto window = static_cast<xcb_window_t>(handle);
    // Source "normal application": the manager treats it as the user's own
    // request; a restack comes as from a pager, the only source it takes.
    if (request == Request::Activate) {
        xcb_ewmh_request_change_active_window(&conn.ewmh, screenNumber, window, XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL,
                                              XCB_CURRENT_TIME, XCB_WINDOW_NONE);
    } else if (request == Request::Close) {
        xcb_ewmh_request_close_window(&conn.ewmh, screenNumber, window, XCB_CURRENT_TIME,
                                      XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
    } else {
        const xcb_window_t modal = modalInUse(conn, screenNumber, window);
        if (modal == XCB_WINDOW_NONE) return false;
        xcb_ewmh_request_restack_window(&conn.ewmh, screenNumber, window, modal, XCB_STACK_MODE_BELOW);
    }
    // A round trip: the server has handled the request before we hang up.
    auto reply = owned(xcb_get_input_focus_reply(conn.c, xcb_get_input_focus(conn.c), nullptr));
    return reply != nullptr;
}

}  // namespace

bool ActivateWindow(quint64 handle) { return sendRequest(Request::Activate, handle); }

bool CloseWindow(quint64 handle) { return sendRequest(Request::Close, handle); }

bool StackBelowModalInUse(quint64 handle) { return sendRequest(Request::StackBelowModal, handle); }

namespace {

// openDisplay for a request about the window; false for no window too.
bool openForWindow(quint64 handle, Connection& conn, int& screenNumber, void* lent) {
    return handle != 0 && handle <= 0xFFFFFFFFu && openDisplay(conn, screenNumber, lent);
}

}  // namespace

bool MarkInFront(quint64 handle, bool inFront, void* connection) {
    Connection conn;
    int screenNumber = 0;
    if (!openForWindow(handle, conn, screenNumber, connection)) return false;
    const xcb_atom_t mark = markAtom(conn.c);
    if (mark == XCB_ATOM_NONE) return false;
    const auto window = static_cast<xcb_window_t>(handle);
    const uint32_t one = 1;
    if (inFront)
        xcb_change_property(conn.c, XCB_PROP_MODE_REPLACE, window, mark, XCB_ATOM_CARDINAL, 32, 1, &one);
    else
        xcb_delete_property(conn.c, window, mark);
    return xcb_flush(conn.c) > 0;
}

namespace {

// Asks for the window at the top of its layer and, when given, those windows
// over it in their order; true once the server has the requests.
bool raiseWithOthersOver(Connection& conn, int screenNumber, xcb_window_t window,
                         const std::vector<xcb_window_t>& over) {
    // Source "pager", the only one the manager takes a restack from.
    xcb_ewmh_request_restack_window(&conn.ewmh, screenNumber, window, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE);
    for (const xcb_window_t other : over)
        xcb_ewmh_request_restack_window(&conn.ewmh, screenNumber, other, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE);
    auto reply = owned(xcb_get_input_focus_reply(conn.c, xcb_get_input_focus(conn.c), nullptr));
    return reply != nullptr;
}

// The top-level window the manager stacks that holds the window (the focus
// may be on a window inside it); none when no such window holds it.
xcb_window_t clientHolding(Connection& conn, int screenNumber, xcb_window_t window) {
    const xcb_window_t root = screenRoot(conn, screenNumber);
    const std::vector<xcb_window_t> clients = stackedClients(conn, root);
    while (window != XCB_WINDOW_NONE && window != root) {
        if (std::find(clients.begin(), clients.end(), window) != clients.end()) return window;
        auto tree = owned(xcb_query_tree_reply(conn.c, xcb_query_tree(conn.c, window), nullptr));
        window = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    }
    return XCB_WINDOW_NONE;
}

}  // namespace

bool RaiseUnderKeptOnTop(quint64 handle, const QByteArray& passedOver, void* connection) {
    Connection conn;
    int screenNumber = 0;
    if (!openForWindow(handle, conn, screenNumber, connection)) return false;
    const auto window = static_cast<xcb_window_t>(handle);
    return raiseWithOthersOver(conn, screenNumber, window, keptOnTop(conn, screenNumber, window, passedOver));
}

bool RaiseChosenElsewhere(const std::vector<quint64>& own, const QByteArray& passedOver, void* connection) {
    Connection conn;
    int screenNumber = 0;
    if (!openDisplay(conn, screenNumber, connection)) return false;
    auto focus = owned(xcb_get_input_focus_reply(conn.c, xcb_get_input_focus(conn.c), nullptr));
    if (!focus || std::find(own.begin(), own.end(), quint64(focus->focus)) != own.end()) return false;
    const xcb_window_t chosen = clientHolding(conn, screenNumber, focus->focus);
    if (chosen == XCB_WINDOW_NONE || std::find(own.begin(), own.end(), quint64(chosen)) != own.end()) return false;
    // A window in the layer by the station's rule stands under the windows
    // that keep themselves on top, as its own program places it.
    const xcb_atom_t mark = markAtom(conn.c);
    const bool inFront = mark != XCB_ATOM_NONE && !propertyBytes32(conn.c, chosen, mark).isEmpty();
    std::vector<xcb_window_t> over;
    if (inFront) over = keptOnTop(conn, screenNumber, chosen, passedOver);
    return raiseWithOthersOver(conn, screenNumber, chosen, over);
}

bool KeptOnTopBelow(quint64 handle, const QByteArray& passedOver, void* connection) {
    Connection conn;
    int screenNumber = 0;
    if (!openForWindow(handle, conn, screenNumber, connection)) return false;
    const auto window = static_cast<xcb_window_t>(handle);
    const std::vector<xcb_window_t> kept = keptOnTop(conn, screenNumber, window, passedOver);
    const std::vector<xcb_window_t> stack = stackedClients(conn, screenRoot(conn, screenNumber));
    const auto at = std::find(stack.begin(), stack.end(), window);
    return std::any_of(stack.begin(), at, [&](xcb_window_t below) {
        return std::find(kept.begin(), kept.end(), below) != kept.end();
    });
}

bool IsRestack(const void* event, void* connection) {
    if (!event || !connection) return false;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    static xcb_atom_t stacking = XCB_ATOM_NONE;
    if (stacking == XCB_ATOM_NONE) {
        static const char kName[] = "_NET_CLIENT_LIST_STACKING";
        auto* c = static_cast<xcb_connection_t*>(connection);
        auto reply = owned(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr));
        if (!reply) return false;
        stacking = reply->atom;
    }
    return static_cast<const xcb_property_notify_event_t*>(event)->atom == stacking;
}

bool FocusIsOn(const std::vector<quint64>& windows, void* connection) {
    Connection conn;
    int screenNumber = 0;
    if (!openDisplay(conn, screenNumber, connection)) return false;
    auto reply = owned(xcb_get_input_focus_reply(conn.c, xcb_get_input_focus(conn.c), nullptr));
    return reply && std::find(windows.begin(), windows.end(), quint64(reply->focus)) != windows.end();
}

WindowList ListWindows() {
    std::optional<std::function<WindowList()>> source;
    {
        std::lock_guard lock(sourceMutex);
        source = installedSource;
    }
    return source ? (*source)() : displayWindows();
}

void SetWindowSource(std::optional<std::function<WindowList()>> source) {
    std::lock_guard lock(sourceMutex);
    installedSource = std::move(source);
}

}  // namespace X11Windows
