#include "platform/x11_keys.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace X11Keys {

namespace {

constexpr quint32 kControlL = 0xffe3;
constexpr quint32 kAltL = 0xffe9;
constexpr quint32 kShiftL = 0xffe1;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> owned(Reply* reply) {
    return {reply, &std::free};
}

// The key that gives the symbol (in any column of its map).
xcb_keycode_t keycodeOf(xcb_connection_t* c, quint32 keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = owned(xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)),
                                                    nullptr));
    if (!map) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    const int per = map->keysyms_per_keycode;
    for (int column = 0; column < per; ++column)
        for (int k = 0; k < count; ++k)
            if (syms[k * per + column] == keysym) return xcb_keycode_t(first + k);
    return 0;
}

}  // namespace

bool Type(const QList<Stroke>& strokes) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const auto done = [c](bool result) {
        xcb_disconnect(c);
        return result;
    };
    if (xcb_connection_has_error(c)) return done(false);
    if (!owned(xcb_test_get_version_reply(c, xcb_test_get_version(c, 2, 1), nullptr))) return done(false);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    struct Press {
        std::vector<xcb_keycode_t> held;
        xcb_keycode_t key = 0;
    };
    std::vector<Press> presses;
    for (const Stroke& s : strokes) {
        Press p;
        for (const auto& [on, modifier] : {std::pair{s.ctrl, kControlL}, {s.alt, kAltL}, {s.shift, kShiftL}})
            if (on) p.held.push_back(keycodeOf(c, modifier));
        p.key = keycodeOf(c, s.keysym);
        for (xcb_keycode_t k : p.held)
            if (k == 0) return done(false);
        if (p.key == 0) return done(false);
        presses.push_back(std::move(p));
    }
    const auto fake = [&](uint8_t type, xcb_keycode_t key) {
        xcb_test_fake_input(c, type, key, XCB_CURRENT_TIME, root, 0, 0, 0);
    };
    for (const Press& p : presses) {
        for (xcb_keycode_t m : p.held) fake(XCB_KEY_PRESS, m);
        fake(XCB_KEY_PRESS, p.key);
        fake(XCB_KEY_RELEASE, p.key);
        for (auto m = p.held.rbegin(); m != p.held.rend(); ++m) fake(XCB_KEY_RELEASE, *m);
    }
    // A round trip: the server has handled the keys before this returns.
    return done(owned(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)) != nullptr);
}

}  // namespace X11Keys
