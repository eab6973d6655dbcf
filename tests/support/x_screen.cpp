/*
 * Looks at an X display and drives it over an xcb connection of its own: it finds windows by
 * walking the tree from the root, reads pixels from the root window, and plays keys and pointer
 * moves through the XTEST extension. The waits poll window states or compare shots, so a test
 * takes its picture or its set of pop-ups before it acts and hands that to the wait afterwards.
 * Keys name no window and go where the focus is, which is why activate() comes before key(),
 * type() or a menu key.
 */
#include "tests/support/x_screen.h"

#include "platform/event_wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <QStandardPaths>
#include <QtEndian>

#include <xcb/xproto.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace kivotest {

namespace {

// An xcb reply belongs to the caller, who frees it with free(). A failed request gives null, which
// the unique_ptr holds without freeing anything, so a caller tests the reply before reading it.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Owned(T* reply) {
    return {reply, &std::free};
}

QString XwdProgram() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("xwd"));
    // /usr/bin is searched as well, for a test whose PATH leaves it out.
    return onPath.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("xwd"), {QStringLiteral("/usr/bin")}) : onPath;
}

}  // namespace

bool XwdInstalled() { return !XwdProgram().isEmpty(); }

// Without KIVO_KEEP_SHOTS nothing is written. The folder it names must exist, since saving an
// image creates none.
void KeepShot(const QImage& image, const QString& name) {
    const QString keep = qEnvironmentVariable("KIVO_KEEP_SHOTS");
    if (!keep.isEmpty() && !image.isNull()) image.save(QDir(keep).filePath(name));
}

// Counts the different colours on every second pixel of every second row, about a quarter of the
// picture; a line one pixel wide in an odd column is not seen. A null image gives 0. The waits
// below take more than two colours as the sign that a window has painted its contents.
int ShotColours(const QImage& image) {
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// The root window's pixels as the server holds them (GetImage), not xwd's
// picture of the root: xwd -root composes the picture window by window
// and leaves pop-up menus and windows above a modal dialog black although
// the screen shows them.
QImage XServerShot(const QString& display, quint64 window, QString* why) {
    XScreen screen(display);
    if (!screen.connected()) {
        if (why) *why = QStringLiteral("no connection to ") + display;
        return {};
    }
    QRect place = screen.whole();
    // Window 0 stands for the whole screen. A window's place is cut to the screen because the
    // server refuses a GetImage that reaches beyond the root window.
    if (window) {
        place = screen.place(xcb_window_t(window)).intersected(place);
        if (place.isEmpty()) {
            if (why) *why = QStringLiteral("the window is not on the screen");
            return {};
        }
    }
    const QImage shot = screen.pixels(place);
    if (shot.isNull() && why) *why = QStringLiteral("the server gave no picture of a kind read here");
    return shot;
}

bool SaveServerShot(quint64 window, const QString& file) {
    QString why;
    const QImage image = XServerShot(qEnvironmentVariable("DISPLAY"), window, &why);
    if (image.isNull()) qWarning("%s", qPrintable(why));
    return !image.isNull() && image.save(file);
}

// xcb_connect gives an object even when the connection fails, so the error is asked for before the
// setup is read, and the destructor disconnects in both cases.
XScreen::XScreen(const QString& display) : c_(xcb_connect(display.toLatin1().constData(), nullptr)) {
    if (!xcb_connection_has_error(c_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
}

XScreen::~XScreen() { xcb_disconnect(c_); }

// Viewable means that the window and all its ancestors are mapped: a mapped window in an unmapped
// parent does not count, while one covered by other windows does.
bool XScreen::viewable(xcb_window_t window) {
    auto a = Owned(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

QString XScreen::title(xcb_window_t window) {
    const auto atom = [this](const char* name) {
        auto r = Owned(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr));
        return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    // The length of a property request counts units of four bytes, so 1024 reads up to 4096 bytes
    // of the title.
    auto p = Owned(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024), nullptr));
    if (p && xcb_get_property_value_length(p.get()) > 0)
        return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(p.get())),
                                 xcb_get_property_value_length(p.get()));
    // Programs of the X toolkit (xmessage) name their windows in WM_NAME only.
    auto plain = Owned(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024), nullptr));
    if (plain && xcb_get_property_value_length(plain.get()) > 0)
        return QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(plain.get())),
                                   xcb_get_property_value_length(plain.get()));
    return {};
}

// The process id is what the client itself wrote on its window; 0 means that it wrote none or that
// the window is gone. The length given for the name leaves out the closing zero byte.
qint64 XScreen::processOf(xcb_window_t window) {
    static const char kName[] = "_NET_WM_PID";
    auto atom = Owned(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, sizeof kName - 1, kName), nullptr));
    if (!atom) return 0;
    auto p = Owned(
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!p || xcb_get_property_value_length(p.get()) != 4) return 0;
    return *static_cast<const quint32*>(xcb_get_property_value(p.get()));
}

// The windows a manager frames hold the client one level or two below the
// root; a search of the whole tree finds both ways.
xcb_window_t XScreen::find(const QString& wanted, bool shownOnly) {
    const QList<xcb_window_t> all = matching(wanted, shownOnly, true);
    return all.isEmpty() ? 0 : all.first();
}

QList<xcb_window_t> XScreen::findAll(const QString& wanted) { return matching(wanted, true, false); }

// Walks the tree depth first with a stack. The server lists children from bottom to top and the
// last one pushed is taken first, so among siblings the topmost match comes first, and that is the
// one find() returns. An empty `wanted` matches any title, even a missing one.
QList<xcb_window_t> XScreen::matching(const QString& wanted, bool shownOnly, bool firstOnly) {
    QList<xcb_window_t> found;
    std::vector<xcb_window_t> open{root_};
    while (!open.empty()) {
        const xcb_window_t w = open.back();
        open.pop_back();
        if (w != root_ && (!shownOnly || viewable(w)) && title(w).contains(wanted)) {
            found << w;
            if (firstOnly) break;
            // A match is not searched further, so a frame and the client inside it that bear the
            // same title count once.
            continue;
        }
        auto tree = Owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        // A window can be destroyed between being listed and being asked about; it is passed over
        // and the walk goes on.
        if (!tree) continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) open.push_back(children[i]);
    }
    return found;
}

QStringList XScreen::titles() {
    QStringList all;
    std::vector<xcb_window_t> open{root_};
    while (!open.empty()) {
        const xcb_window_t w = open.back();
        open.pop_back();
        // Unlike matching(), the walk goes on below a window that has a title, so a frame and its
        // client can both add the same text.
        if (w != root_ && viewable(w)) {
            const QString t = title(w);
            if (!t.isEmpty()) all << t;
        }
        auto tree = Owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree) continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) open.push_back(children[i]);
    }
    return all;
}

// The geometry's own x and y are relative to the parent, which may be a manager's frame, so the
// window's corner (0, 0) is translated to the root instead. The size leaves out the X border. A
// window that is gone gives an empty place.
QRect XScreen::place(xcb_window_t window) {
    auto g = Owned(xcb_get_geometry_reply(c_, xcb_get_geometry(c_, window), nullptr));
    auto at = Owned(
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, window, root_, 0, 0), nullptr));
    if (!g || !at) return {};
    return QRect(at->dst_x, at->dst_y, g->width, g->height);
}

QRect XScreen::whole() { return place(root_); }

// A window that no manager has framed is itself a child of the root, so its own place comes back.
// An empty place means that a window on the way up was gone.
QRect XScreen::frame(xcb_window_t window) {
    // Up the tree to the child of the root.
    for (xcb_window_t at = window;;) {
        auto tree = Owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, at), nullptr));
        if (!tree) return {};
        if (tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) return place(at);
        at = tree->parent;
    }
}

// Reads the area from the root window, so whatever covers a window there is in the picture too.
// The area must lie within the screen, which is why callers cut it with whole() first. An empty
// area, a failed request or a pixel layout other than the one handled here gives a null image.
QImage XScreen::pixels(const QRect& area) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const xcb_screen_t* s = xcb_setup_roots_iterator(setup).data;
    const xcb_visualtype_t* visual = nullptr;
    // The root's visual tells which bits of a pixel hold each colour; how many bits a pixel takes
    // up in the reply is a matter of the pixmap format for the root's depth, and is looked up
    // separately.
    for (auto d = xcb_screen_allowed_depths_iterator(s); d.rem && !visual; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == s->root_visual) visual = v.data;
    int bpp = 0;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == s->root_depth) bpp = f.data->bits_per_pixel;
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || bpp != 32 || area.isEmpty()) return {};
    auto reply = Owned(xcb_get_image_reply(
        c_,
        xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr));
    if (!reply || xcb_get_image_data_length(reply.get()) < area.width() * area.height() * 4) return {};
    // Counts the zero bits below a colour's mask. For a green mask of 0xff00 it gives 8, so the
    // pixel 0x123456 masked to 0x3400 and shifted by 8 yields the green value 0x34.
    const auto shift = [](quint32 mask) {
        int n = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++n;
        return n;
    };
    const int rs = shift(visual->red_mask), gs = shift(visual->green_mask), bs = shift(visual->blue_mask);
    // The bytes come in the server's order, which need not be this machine's.
    const bool msbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    const uchar* p = xcb_get_image_data(reply.get());
    QImage image(area.size(), QImage::Format_RGB32);
    // Pixels of four bytes leave no padding at the end of a row, so p simply runs on from one row
    // to the next.
    for (int y = 0; y < area.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < area.width(); ++x, p += 4) {
            const quint32 v = msbFirst ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
            out[x] = qRgb(int((v & visual->red_mask) >> rs), int((v & visual->green_mask) >> gs),
                          int((v & visual->blue_mask) >> bs));
        }
    }
    return image;
}

bool XScreen::overrideRedirect(xcb_window_t window) {
    auto a = Owned(xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, window), nullptr));
    return a && a->override_redirect;
}

// Asks only for an atom that exists already (the 1), unlike the lookups in title() and
// askManager(), which create it. A name that no client has used gives XCB_ATOM_NONE.
xcb_atom_t XScreen::atom(const char* name) {
    auto r = Owned(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 1, uint16_t(strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool XScreen::hasProperty(xcb_window_t window, const char* name) {
    const xcb_atom_t property = atom(name);
    if (property == XCB_ATOM_NONE) return false;
    auto p = Owned(xcb_get_property_reply(c_, xcb_get_property(c_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1),
                                          nullptr));
    // The server answers for a missing property too, with the type none. A property that exists
    // but is empty counts as present.
    return p && p->type != XCB_ATOM_NONE;
}

// The state property is a list of atoms, four bytes each: a value of 8 bytes holds two states.
// False also when the window has no such list or no client has ever named the state.
bool XScreen::keptAbove(xcb_window_t window) {
    const xcb_atom_t above = atom("_NET_WM_STATE_ABOVE");
    auto p = Owned(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!p || p->type != XCB_ATOM_ATOM || above == XCB_ATOM_NONE) return false;
    const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(p.get()));
    const int n = xcb_get_property_value_length(p.get()) / int(sizeof(xcb_atom_t));
    return std::find(states, states + n, above) != states + n;
}

// The manager's list runs from the bottom window to the top one, so the higher index is the window
// above: in {A, B, C}, C is above A. It names client windows, not frames; a window missing from it
// gives false.
bool XScreen::stackedAbove(xcb_window_t window, xcb_window_t other) {
    const xcb_atom_t property = atom("_NET_CLIENT_LIST_STACKING");
    auto p = Owned(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, property, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    if (!p || p->type != XCB_ATOM_WINDOW) return false;
    const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(p.get()));
    const int n = xcb_get_property_value_length(p.get()) / int(sizeof(xcb_window_t));
    int windowAt = -1, otherAt = -1;
    for (int i = 0; i < n; ++i) {
        if (clients[i] == window) windowAt = i;
        if (clients[i] == other) otherAt = i;
    }
    return windowAt >= 0 && otherAt >= 0 && windowAt > otherAt;
}

// Waits until the window stands still and has painted, and gives its place then; an empty place
// means that the time ran out. A test that clicks by coordinates needs this, since a manager may
// move a window after it is mapped.
QRect XScreen::shownPlace(xcb_window_t window, int timeoutMs) {
    // A manager that runs marks the root; it sets WM_STATE on a window once
    // it has framed and placed it.
    const bool managed = hasProperty(root_, "_NET_SUPPORTING_WM_CHECK");
    QRect last, shown;
    EventWait::until(
        [&] {
            // A manager leaves override-redirect windows such as menus alone and sets no WM_STATE
            // on them, so that mark is not asked of them. Forgetting the last place makes the
            // count of equal looks start anew.
            if (!viewable(window) || (managed && !overrideRedirect(window) && !hasProperty(window, "WM_STATE"))) {
                last = {};
                return false;
            }
            const QRect now = place(window);
            // The place must be the same on two looks running, so the first look cannot succeed,
            // and neither can one just after a move.
            const bool still = !now.isEmpty() && now == last;
            last = now;
            if (!still || ShotColours(pixels(now & whole())) <= 2) return false;
            shown = now;
            return true;
        },
        timeoutMs);
    return shown;
}

// Menus and other override-redirect windows are not put into a manager's frame, so looking at the
// direct children of the root is enough.
QSet<xcb_window_t> XScreen::popups() {
    QSet<xcb_window_t> found;
    auto tree = Owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr));
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        if (overrideRedirect(children[i]) && viewable(children[i])) found.insert(children[i]);
    return found;
}

// `before` must be taken before the action that opens the pop-up. A new window that is mapped but
// not yet painted is looked at again on the next round. Gives 0 when the time runs out.
xcb_window_t XScreen::waitForPopup(const QSet<xcb_window_t>& before, int timeoutMs) {
    xcb_window_t popup = 0;
    EventWait::until(
        [&] {
            for (const xcb_window_t w : popups()) {
                if (before.contains(w)) continue;
                const QRect at = place(w) & whole();
                if (!at.isEmpty() && ShotColours(pixels(at)) > 2) {
                    popup = w;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return popup;
}

// One differing pixel is enough, so a blinking caret ends this wait; waitForTyped() is the one
// that looks past it.
bool XScreen::waitForChange(const QRect& area, const QImage& before, int timeoutMs) {
    return EventWait::until([&] { return pixels(area) != before; }, timeoutMs);
}

namespace {

// Where two shots of one size differ; empty when they do not.
QRect Changed(const QImage& before, const QImage& now) {
    int left = now.width(), right = -1, top = now.height(), bottom = -1;
    for (int y = 0; y < now.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        for (int x = 0; x < now.width(); ++x)
            if (a[x] != b[x]) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// A caret's blink: a thin upright strip.
bool CaretOnly(const QRect& changed) {
    return !changed.isEmpty() && changed.width() <= 4 && changed.height() >= 9 && changed.height() <= 60;
}

}  // namespace

QImage XScreen::shownPart(xcb_window_t window) { return pixels(place(window) & whole()); }

// Compares each shot with the one before it, some 200 ms apart, until the only difference is a
// caret appearing or vanishing. The first shot has nothing to be compared with, and a window that
// changed its size starts a new pair.
bool XScreen::waitForCaret(xcb_window_t window, int timeoutMs, QRect* caret) {
    QElapsedTimer clock;
    clock.start();
    QImage before;
    while (clock.elapsed() < timeoutMs) {
        EventWait::pumpFor(200);
        const QRect area = place(window) & whole();
        const QImage now = pixels(area);
        const bool comparable = !now.isNull() && now.size() == before.size();
        const QRect changed = comparable ? Changed(before, now) : QRect();
        before = now;
        if (CaretOnly(changed)) {
            // The difference is counted from the corner of the shot; the caller gets it in screen
            // coordinates.
            if (caret) *caret = changed.translated(area.topLeft());
            return true;
        }
    }
    return false;
}

// The place is read once, so the wait does not follow a window that moves meanwhile.
bool XScreen::waitForTyped(xcb_window_t window, const QImage& before, int timeoutMs) {
    return waitForTyped(place(window) & whole(), before, timeoutMs);
}

// Each look is compared with the same first shot, so typed text stays part of the difference
// however the caret blinks. A difference of the caret alone keeps the wait going, and so does a
// shot of another size.
bool XScreen::waitForTyped(const QRect& area, const QImage& before, int timeoutMs) {
    return EventWait::until(
        [&] {
            const QImage now = pixels(area);
            if (now.isNull() || now.size() != before.size()) return false;
            const QRect changed = Changed(before, now);
            return !changed.isEmpty() && !CaretOnly(changed);
        },
        timeoutMs);
}

xcb_window_t XScreen::openMenu(xcb_window_t window, quint32 keysym, std::initializer_list<quint32> modifiers) {
    return activate(window) ? openMenu(keysym, modifiers) : 0;
}

xcb_window_t XScreen::openMenu(quint32 keysym, std::initializer_list<quint32> modifiers) {
    // The pop-ups are noted before the key is sent; a menu that opened quickly would otherwise be
    // counted among the old ones.
    const QSet<xcb_window_t> before = popups();
    if (!key(keysym, modifiers)) return 0;
    return waitForPopup(before);
}

// A key in an open menu either moves the selection, which repaints the menu, or closes it; both
// count as its effect.
bool XScreen::menuKey(xcb_window_t menu, quint32 keysym) {
    const QRect area = place(menu) & whole();
    const QImage before = pixels(area);
    if (!key(keysym)) return false;
    return EventWait::until([&] { return !viewable(menu) || pixels(area) != before; }, kRoadWaitMs);
}

// For a key that leaves the menu for the bar above it: the menu must be gone and the bar
// repainted. The bar is taken as the strip from the window's top to the row above the menu: with
// the window at 100 and the menu at 150, rows 100 to 149. The menu must therefore still be open
// when this is called.
bool XScreen::menuBarKey(xcb_window_t menu, xcb_window_t window, quint32 keysym) {
    const QRect shown = place(window);
    const QRect bar = QRect(shown.topLeft(), QPoint(shown.right(), place(menu).top() - 1)) & whole();
    if (bar.isEmpty()) return false;
    const QImage before = pixels(bar);
    if (!key(keysym)) return false;
    return EventWait::until([&] { return !viewable(menu) && pixels(bar) != before; }, kRoadWaitMs);
}

// The message goes to the root window with the masks a window manager listens for. True only means
// that it was sent: the manager may ignore it, so callers wait for the effect.
bool XScreen::askManager(xcb_window_t window, const char* message, quint32 first, quint32 second) {
    auto type = Owned(xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(message)), message), nullptr));
    if (!type) return false;
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = type->atom;
    ask.data.data32[0] = first;
    ask.data.data32[1] = second;
    xcb_send_event(c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ask));
    xcb_flush(c_);
    return true;
}

bool XScreen::activate(xcb_window_t window, int timeoutMs) {
    // From a pager: the manager does not second-guess it. Asked again each
    // second: a window mapped just before may take the focus after the ask.
    QElapsedTimer clock;
    clock.start();
    do {
        if (!askManager(window, "_NET_ACTIVE_WINDOW", 2, XCB_CURRENT_TIME)) return false;
        // Each round waits a second or what is left of the time: a timeout of 2500 ms gives rounds
        // of about 1000, 1000 and 500 ms. The window is asked for at least once, even with a
        // timeout of 0.
        if (EventWait::until([&] { return hasFocus(window); }, int(qMin<qint64>(1000, timeoutMs - clock.elapsed()))))
            return true;
    } while (clock.elapsed() < timeoutMs);
    return false;
}

// A manager unmaps a window that it iconifies, so the window ceasing to be viewable is the sign
// that it obeyed.
bool XScreen::iconify(xcb_window_t window, int timeoutMs) {
    constexpr quint32 kIconicState = 3;
    if (!askManager(window, "WM_CHANGE_STATE", kIconicState, 0)) return false;
    return EventWait::until([&] { return !viewable(window); }, timeoutMs);
}

// The focus may also be the special value PointerRoot, which is no window; asking for its parent
// then fails and the answer is false.
bool XScreen::hasFocus(xcb_window_t window) {
    auto focus = Owned(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    if (!focus) return false;
    // The focus is the window or a window inside it.
    for (xcb_window_t w = focus->focus; w != XCB_NONE && w != root_;) {
        if (w == window) return true;
        auto tree = Owned(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        if (!tree) return false;
        w = tree->parent;
    }
    return false;
}

// The mapping is one flat table with `per` symbols for each key, the first without shift and the
// second with it. With a first keycode of 8 and 7 symbols a key, entry 14 is the plain symbol of
// keycode 10 and entry 15 its shifted one. Gives 0, which is no valid keycode, when no key has the
// symbol. *shifted is written only when shift is needed, so the caller sets it to false first.
xcb_keycode_t XScreen::keycode(quint32 keysym, bool* shifted) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    auto map = Owned(xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, xcb_keycode_t(first), uint8_t(count)), nullptr));
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    // The key that gives the symbol without shift; else, when asked, one
    // that gives it with shift.
    for (int k = 0; k < count; ++k)
        if (per > 0 && syms[k * per] == keysym) return xcb_keycode_t(first + k);
    if (!shifted || per < 2) return 0;
    for (int k = 0; k < count; ++k)
        if (syms[k * per + 1] == keysym) {
            *shifted = true;
            return xcb_keycode_t(first + k);
        }
    return 0;
}

// The server treats the event as coming from a real device, so focus, grabs and the pointer's
// place decide who gets it. The point matters for motion only. xcb buffers its requests, hence the
// flush.
void XScreen::fake(quint8 type, quint8 detail, QPoint at) {
    xcb_test_fake_input(c_, type, detail, XCB_CURRENT_TIME, root_, int16_t(at.x()), int16_t(at.y()), 0);
    xcb_flush(c_);
}

bool XScreen::key(quint32 keysym, std::initializer_list<quint32> modifiers) {
    std::vector<xcb_keycode_t> held;
    // All the codes are looked up before anything is pressed, so a symbol missing from the
    // keyboard returns false without leaving a modifier held down.
    for (quint32 m : modifiers) {
        const xcb_keycode_t code = keycode(m);
        if (!code) return false;
        held.push_back(code);
    }
    const xcb_keycode_t code = keycode(keysym);
    if (!code) return false;
    for (xcb_keycode_t m : held) fake(XCB_KEY_PRESS, m);
    fake(XCB_KEY_PRESS, code);
    fake(XCB_KEY_RELEASE, code);
    for (auto it = held.rbegin(); it != held.rend(); ++it) fake(XCB_KEY_RELEASE, *it);
    // The reply itself is not needed: it comes only after the server has handled the requests
    // before it, so the key has been played when this returns. The program that receives it may
    // still have to act on it.
    auto sync = Owned(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return true;
}

// A press needs a later call with `down` false: the server keeps the key down until then, and it
// would affect whatever is typed next.
bool XScreen::hold(quint32 keysym, bool down) {
    const xcb_keycode_t code = keycode(keysym);
    if (!code) return false;
    fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
    auto sync = Owned(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    return true;
}

// Plays the text one character at a time and stops at the first that the keyboard cannot give;
// those before it have been typed by then. A missing shift key matters only for a character that
// needs it.
bool XScreen::type(const QString& text) {
    const xcb_keycode_t shift = keycode(0xffe1);  // Shift_L
    for (const QChar c : text) {
        // Latin-1 characters are their own keysyms; a blank is XK_space.
        if (c.unicode() < 0x20 || c.unicode() > 0xff) return false;
        bool shifted = false;
        const xcb_keycode_t code = keycode(c.unicode(), &shifted);
        if (!code || (shifted && !shift)) return false;
        if (shifted) fake(XCB_KEY_PRESS, shift);
        fake(XCB_KEY_PRESS, code);
        fake(XCB_KEY_RELEASE, code);
        if (shifted) fake(XCB_KEY_RELEASE, shift);
        auto sync = Owned(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }
    return true;
}

void XScreen::movePointer(QPoint to) {
    fake(XCB_MOTION_NOTIFY, 0, to);
    auto sync = Owned(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

// Nine moves lead along the diagonal from the top left corner, so the program sees the pointer
// travel rather than jump: for a width of 400 the x offsets are 0, 50, 100 and so on up to 400.
void XScreen::crossPointer(xcb_window_t window) {
    constexpr int kSteps = 8;
    const QRect shown = place(window) & whole();
    for (int step = 0; step <= kSteps; ++step)
        fake(XCB_MOTION_NOTIFY, 0,
             shown.topLeft() + QPoint(shown.width() * step / kSteps, shown.height() * step / kSteps));
}

void XScreen::click(QPoint at) {
    // Button events carry no place of their own here and land where the pointer stands, so the
    // move has to come first.
    fake(XCB_MOTION_NOTIFY, 0, at);
    fake(XCB_BUTTON_PRESS, 1);
    fake(XCB_BUTTON_RELEASE, 1);
    auto sync = Owned(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
}

}  // namespace kivotest
