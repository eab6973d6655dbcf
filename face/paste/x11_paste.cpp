/*
 * Does the X server side of pasting: finds the window under another one, gets it activated and
 * types Ctrl+V. Connection is both the link to the server and the window tree that the search
 * walks, so the lookups and the requests share one xcb connection. The constructor keeps it only
 * when it opens, so a null conn_ means no display, and calls that need the server test for that
 * first. bringToFront belongs before sendCtrlV, because the typed keys go to whatever has the
 * focus.
 */
#include "face/paste/x11_paste.h"

#include "face/paste/target_search.h"
#include "platform/event_wait.h"
#include "platform/x11_ewmh_link.h"

#include <xcb/xtest.h>

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdlib>

namespace {

// xcb hands out replies as malloc'ed blocks that the caller must free, hence free as the deleter.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Takes over the reply. A failed request gives a null reply and so an empty pointer, which callers
// test as the failure.
template <typename Reply>
ReplyPtr<Reply> owned(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kLetterV = 0x0076;

}  // namespace

struct X11Paste::Connection : X11EwmhLink, FaceModule::WindowTree {
    bool xtest = false;
    xcb_atom_t wmClass = XCB_ATOM_WM_CLASS;

    // Prefers the manager's stacking list, which names the client windows themselves. Without a
    // manager, or with an empty list, the root's children stand in for it.
    std::vector<quint64> topLevel() override {
        std::vector<quint64> ids;
        if (ewmhReady) {
            xcb_ewmh_get_windows_reply_t list;
            if (xcb_ewmh_get_client_list_stacking_reply(&ewmh, xcb_ewmh_get_client_list_stacking(&ewmh, screen), &list,
                                                        nullptr)) {
                // Bottom to top as the manager lists them; the walk wants the top first.
                for (uint32_t i = list.windows_len; i-- > 0;) ids.push_back(list.windows[i]);
                // The wipe frees the reply that list.windows points into, so the ids are copied
                // out before it.
                xcb_ewmh_get_windows_reply_wipe(&list);
                if (!ids.empty()) return ids;
            }
        }
        return children(root);
    }

    // The server lists children bottom to top, so they are read backwards. A failed query looks
    // the same as a window without children.
    std::vector<quint64> children(quint64 window) override {
        std::vector<quint64> ids;
        auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, static_cast<xcb_window_t>(window)), nullptr));
        if (!tree) return ids;
        const xcb_window_t* list = xcb_query_tree_children(tree.get());
        for (int i = xcb_query_tree_children_length(tree.get()); i-- > 0;) ids.push_back(list[i]);
        return ids;
    }

    bool facts(quint64 handle, FaceModule::WindowFacts& facts) override {
        // X ids have 32 bits. A larger handle would be cut by the cast and could name a different
        // window.
        if (handle == 0 || handle > 0xFFFFFFFFu) return false;
        const auto window = static_cast<xcb_window_t>(handle);
        auto attributes = owned(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
        auto geometry = owned(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
        if (!attributes || !geometry) return false;
        // The geometry's own x and y are relative to the parent, so the window's origin (0, 0) is
        // translated to the root to get its place on the screen.
        auto place = owned(xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0), nullptr));
        if (!place) return false;
        // Viewable means that the ancestors are mapped too; a mapped window inside an unmapped
        // parent does not count.
        facts.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        facts.rect = QRect(place->dst_x, place->dst_y, geometry->width, geometry->height);
        // WM_CLASS holds the instance and then the class, each NUL-ended.
        auto cls = owned(xcb_get_property_reply(c, xcb_get_property(c, 0, window, wmClass, XCB_ATOM_STRING, 0, 64), nullptr));
        facts.className.clear();
        if (cls && cls->format == 8) {
            const QByteArray bytes(static_cast<const char*>(xcb_get_property_value(cls.get())),
                                   xcb_get_property_value_length(cls.get()));
            // "xterm\0XTerm\0" splits into "xterm", "XTerm" and "", so part 1 is the class. With
            // fewer than two parts the name stays empty.
            const QList<QByteArray> parts = bytes.split('\0');
            if (parts.size() >= 2) facts.className = QString::fromLatin1(parts[1]);
        }
        return true;
    }

    xcb_window_t parentOf(xcb_window_t window) {
        auto tree = owned(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
        return tree ? tree->parent : 0;
    }

    xcb_window_t active() {
        xcb_window_t window = 0;
        if (ewmhReady && xcb_ewmh_get_active_window_reply(&ewmh, xcb_ewmh_get_active_window(&ewmh, screen), &window,
                                                         nullptr))
            return window;
        return 0;
    }

    // Finds the first key that carries the keysym in any of its columns, or 0. The mapping is one
    // flat array with a row of `per` keysyms for each keycode: with min_keycode 8 and per 7, a
    // match at index 15 is k = 2, j = 1 and gives keycode 10.
    xcb_keycode_t keycode(xcb_keysym_t keysym) {
        const xcb_setup_t* setup = xcb_get_setup(c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto map = owned(xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<uint8_t>(count)), nullptr));
        if (!map) return 0;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
        const int per = map->keysyms_per_keycode;
        for (int k = 0; k < count; ++k)
            for (int j = 0; j < per; ++j)
                if (syms[k * per + j] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + k);
        return 0;
    }
};

X11Paste::X11Paste() {
    auto conn = std::make_unique<Connection>();
    if (!conn->open()) return;
    auto version = owned(xcb_test_get_version_reply(conn->c, xcb_test_get_version(conn->c, 2, 1), nullptr));
    // The reply is null when the server lacks the extension; the connection still serves
    // windowUnder and bringToFront then.
    conn->xtest = version != nullptr;
    conn_ = std::move(conn);
}

X11Paste::~X11Paste() = default;

bool X11Paste::available() const { return conn_ && conn_->xtest; }

quint64 X11Paste::windowUnder(quint64 target) {
    if (!conn_) return 0;
    return FaceModule::TargetWindowGet(*conn_, target);
}

bool X11Paste::bringToFront(quint64 window, int timeoutMs) {
    if (!conn_ || window == 0) return false;
    // The top-level window that holds it: the one the manager lists, else a
    // child of the root.
    const std::vector<quint64> top = conn_->topLevel();
    auto holder = static_cast<xcb_window_t>(window);
    // Climbs from window towards the root and stops at the first listed ancestor. If none is
    // listed, holder ends as the last window below the root.
    for (xcb_window_t at = holder; at != 0 && at != conn_->root; at = conn_->parentOf(at)) {
        holder = at;
        if (std::find(top.begin(), top.end(), at) != top.end()) break;
    }
    // As a pager asks: the family's own double-click chose the window, so
    // the manager's guard against windows stealing the focus does not apply.
    if (conn_->ewmhReady) {
        xcb_ewmh_request_change_active_window(&conn_->ewmh, conn_->screen, holder, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                              XCB_CURRENT_TIME, XCB_WINDOW_NONE);
        xcb_flush(conn_->c);
    }
    // Without a manager active() gives 0, which matches no window id, so the result is false.
    const bool active = EventWait::until([&] { return conn_->active() == holder; }, timeoutMs);
    // The child gets the focus only after its holder is active, since activation itself may move
    // the focus.
    if (active && holder != window) {
        xcb_set_input_focus(conn_->c, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window), XCB_CURRENT_TIME);
        xcb_flush(conn_->c);
    }
    return active;
}

bool X11Paste::sendCtrlV() {
    if (!available()) return false;
    const xcb_keycode_t control = conn_->keycode(kControlL);
    const xcb_keycode_t v = conn_->keycode(kLetterV);
    // Both keys are looked up before anything is pressed, so a missing one cannot leave Control
    // held down.
    if (control == 0 || v == 0) return false;
    const auto fake = [&](uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(conn_->c, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    // V goes down and up while Control is held, and both are released so that no key stays pressed
    // on the server.
    fake(XCB_KEY_PRESS, control);
    fake(XCB_KEY_PRESS, v);
    fake(XCB_KEY_RELEASE, v);
    fake(XCB_KEY_RELEASE, control);
    // A round trip: the server has handled the keys before we go on.
    auto reply = owned(xcb_get_input_focus_reply(conn_->c, xcb_get_input_focus(conn_->c), nullptr));
    return reply != nullptr;
}
