// The window list and window places of a real X server (Xvfb on a display
// number it picks).
#include "platform/x11_front_window.h"
#include "platform/x11_windows.h"
#include "tests/support/outside_tool.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <memory>

namespace {

// Points the whole process at a display for one scope; an empty name removes DISPLAY. Guards may
// be nested, since each puts back what it found. A DISPLAY that was set but empty comes back
// unset, because the saved value can't tell the two apart.
class DisplayEnvironment {
public:
    explicit DisplayEnvironment(const QByteArray& display) : saved_(qgetenv("DISPLAY")) {
        if (display.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", display);
    }
    ~DisplayEnvironment() {
        if (saved_.isEmpty())
            qunsetenv("DISPLAY");
        else
            qputenv("DISPLAY", saved_);
    }

private:
    QByteArray saved_;
};

// Gives each test an X server of its own and a connection, c_, through which the test plays an
// ordinary client. DISPLAY is left alone here: a test sets it with DisplayEnvironment before it
// calls the code under test.
class XServer : public ::testing::Test {
protected:
    void SetUp() override {
        KIVO_SKIP_WITHOUT_TOOL("Xvfb");
        xvfb_ = std::make_unique<kivotest::XvfbDisplay>(QStringLiteral("320x240x24"));
        ASSERT_FALSE(xvfb_->name().isEmpty()) << "Xvfb gave no display number";
        display_ = xvfb_->name().toLatin1();
        c_ = xcb_connect(display_.constData(), nullptr);
        // xcb_connect gives a connection object even when it fails, so the error state is what has
        // to be asked, and the object must be disconnected either way.
        ASSERT_FALSE(xcb_connection_has_error(c_));
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    // Runs even when SetUp skipped or failed halfway, so c_ may still be null. The connection is
    // closed before the server behind it goes.
    void TearDown() override {
        if (c_) xcb_disconnect(c_);
        X11Windows::SetWindowSource(std::nullopt);
        xvfb_.reset();
    }

    // Makes the atom if the server doesn't know it yet, and waits for the reply. XCB_ATOM_NONE
    // stands for no reply.
    xcb_atom_t atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t a = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        free(reply);
        return a;
    }

    // Makes a 50 by 50 window without a border at the root's corner, on top of its earlier
    // siblings. An empty title or a zero owner leaves that property out altogether. The last
    // requests may still be queued on return, so a caller has to make a round trip before another
    // connection can count on seeing the window.
    xcb_window_t window(const QByteArray& utf8Title, const QByteArray& plainTitle, bool mapped,
                        xcb_window_t owner = 0) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        if (!utf8Title.isEmpty())
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8,
                                utf8Title.size(), utf8Title.constData());
        if (!plainTitle.isEmpty())
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                                plainTitle.size(), plainTitle.constData());
        if (owner)
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                                &owner);
        if (mapped) xcb_map_window(c_, w);
        return w;
    }

    std::unique_ptr<kivotest::XvfbDisplay> xvfb_;
    QByteArray display_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
};

TEST_F(XServer, ListsTopLevelWindowsTopmostFirst) {
    // With both titles set, the UTF-8 one must win; "ignored" may not turn up in the list.
    const xcb_window_t main = window("メール Becky!", "ignored", true);
    const xcb_window_t plain = window({}, "Plain Title", true);
    const xcb_window_t hidden = window("Hidden", {}, false);
    const xcb_window_t dialog = window("Dialog", {}, true, main);
    // The server handles one connection's requests in order, so an answer to this question means
    // that all those before it are done. Without it, the listing could run before the last window
    // is complete.
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // the server has it all

    DisplayEnvironment env(display_);
    const X11Windows::WindowList list = X11Windows::ListWindows();
    ASSERT_EQ(list.windows.size(), 4u);
    // The reverse of the order of creation, since each new window is stacked above the others. The
    // unmapped window keeps its place and is only marked as not visible.
    struct Expected {
        xcb_window_t handle;
        const char16_t* title;
        bool visible;
        xcb_window_t owner;
    } expected[] = {{dialog, u"Dialog", true, main},
                    {hidden, u"Hidden", false, 0},
                    {plain, u"Plain Title", true, 0},
                    {main, u"メール Becky!", true, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list.windows[i].handle, expected[i].handle) << i;
        EXPECT_EQ(list.windows[i].title, QString::fromUtf16(expected[i].title)) << i;
        EXPECT_EQ(list.windows[i].visible, expected[i].visible) << i;
        EXPECT_EQ(list.windows[i].owner, expected[i].owner) << i;
    }
    // The check is itself a callable that can be empty, so it is tested before it is called.
    ASSERT_TRUE(list.exists);
    EXPECT_TRUE(list.exists(hidden));
    EXPECT_FALSE(list.exists(0x7ffffff0));
    EXPECT_FALSE(list.exists(0));
}

TEST_F(XServer, NoDisplayNoWindows) {
    window("Somewhere", {}, true);
    DisplayEnvironment none(QByteArray{});
    const X11Windows::WindowList list = X11Windows::ListWindows();
    EXPECT_TRUE(list.windows.empty());
    // The root does exist on the running server, yet without a display the check must remain
    // callable and answer no.
    EXPECT_FALSE(list.exists(root_));
    DisplayEnvironment gone(":" + QByteArray::number(999));  // nobody listens there
    EXPECT_TRUE(X11Windows::ListWindows().windows.empty());
}

// The test plays the window manager: it takes the root's redirect and reads
// the requests that reach it.
TEST_F(XServer, FrontAndCloseRequestsReachTheWindowManager) {
    // Messages sent to the root with this mask reach the client that selected it, and only one
    // client at a time may hold the redirect.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    const xcb_window_t client = window("Becky!", {}, true);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // the server has it all
    // Returns the window named by the next message of the given type, or 0 after about two seconds
    // (200 rounds of 10 ms). Other events, such as those from making and mapping the window, are
    // dropped on the way, so the requests must be awaited in the order they were sent.
    const auto nextRequest = [&](xcb_atom_t type) -> xcb_window_t {
        for (int i = 0; i < 200; ++i) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                xcb_window_t target = 0;
                // The top bit marks an event sent by another client. A client message sent that
                // way arrives as 33 + 128 = 161, and the mask brings it back to 33.
                if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                    auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
                    if (m->type == type) target = m->window;
                }
                free(e);
                if (target) return target;
            }
            ::usleep(10000);
        }
        return 0;
    };
    {
        DisplayEnvironment env(display_);
        EXPECT_TRUE(X11Windows::ActivateWindow(client));
        EXPECT_EQ(nextRequest(atom("_NET_ACTIVE_WINDOW")), client);
        EXPECT_TRUE(X11Windows::CloseWindow(client));
        EXPECT_EQ(nextRequest(atom("_NET_CLOSE_WINDOW")), client);
        EXPECT_FALSE(X11Windows::CloseWindow(0));
    }
    DisplayEnvironment none(QByteArray{});
    EXPECT_FALSE(X11Windows::ActivateWindow(client)) << "no display: nothing to ask";
}

// A window's place asked on a timer is read one call after it was asked: the
// answer read must be the one to that window's question, whatever was asked
// in between, and a window that went answers nothing without upsetting the
// answers after it.
TEST_F(XServer, AWindowsPlaceAskedOnATimerIsTheAnswerToItsOwnQuestion) {
    // Waits until the server has carried out the move, so a question asked afterwards on another
    // connection gets the new place.
    const auto moveTo = [&](xcb_window_t w, int x, int y) {
        const uint32_t at[] = {uint32_t(x), uint32_t(y)};
        xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));  // the server has it all
    };
    const xcb_window_t first = window("first", "first", true);
    const xcb_window_t second = window("second", "second", true);
    moveTo(first, 20, 30);
    moveTo(second, 100, 60);
    DisplayEnvironment env(display_);
    X11FrontWindow front;
    ASSERT_TRUE(front.connected());
    // A missing answer turns into an empty place, which fails the comparison instead of reading an
    // empty optional.
    const auto placeOf = [&](xcb_window_t w) { return front.placeAsLastAnswered(w).value_or(X11FrontWindow::Place{}); };
    const auto clientOf = [&](xcb_window_t w) { return placeOf(w).client; };

    EXPECT_EQ(clientOf(first), QRect(20, 30, 50, 50)) << "the first question is waited for";
    EXPECT_EQ(placeOf(first).frame, QRect(20, 30, 50, 50)) << "no window manager, no frame";
    moveTo(first, 40, 50);
    clientOf(first);  // may still be the place asked before the move
    // The call before this one asked again after the move, so the answer read now must be the new
    // place.
    EXPECT_EQ(clientOf(first), QRect(40, 50, 50, 50));
    // A question about the first window may still be open here; taking its answer would give 40,
    // 50 instead of 100, 60.
    EXPECT_EQ(clientOf(second), QRect(100, 60, 50, 50)) << "another window's own place, not the first one's";
    EXPECT_EQ(clientOf(first), QRect(40, 50, 50, 50));

    xcb_destroy_window(c_, second);
    free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    EXPECT_FALSE(front.placeAsLastAnswered(second)) << "a window that is gone has no place";
    // Asked a second time because an answer left over from the call before must not pass for a
    // place either.
    EXPECT_FALSE(front.placeAsLastAnswered(second));
    EXPECT_EQ(clientOf(first), QRect(40, 50, 50, 50)) << "the answers after a gone window's stay in step";
    EXPECT_EQ(front.frameRect(first), QRect(40, 50, 50, 50));
}

}  // namespace
