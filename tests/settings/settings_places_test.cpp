// The mail-check, ports, spam and pet windows open where they were last
// closed.
#include "foundation/ui/form_place.h"
#include "maillib/companions/main_options.h"
#include "settings/ui/mailchk_form.h"
#include "settings/ui/meiwaku_set_form.h"
#include "settings/ui/pet_set_form.h"
#include "settings/ui/server_set_form.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Pairs the object name a window must have with a function that builds it anew on the given
// options.
struct PlaceCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(ProxyOptions&)> make;
};

// The windows get empty calls, as they are built and moved here but never confirmed.
const PlaceCase kPlaceCases[] = {
    {"MailchkForm",
     [](ProxyOptions& o) {
         return std::make_unique<MailchkForm>(
             std::make_unique<MailchkDialog>(o, nullptr, nullptr, QString(), SettingsCalls{}, MailchkAvailability{}));
     }},
    {"ServerSetForm",
     [](ProxyOptions& o) {
         return std::make_unique<ServerSetForm>(std::make_unique<ServerSetDialog>(o, SettingsCalls{}));
     }},
    {"MeiwakuSetForm",
     [](ProxyOptions& o) {
         return std::make_unique<MeiwakuSetForm>(std::make_unique<MeiwakuSetDialog>(o, SettingsCalls{}));
     }},
    {"PetSetForm",
     [](ProxyOptions& o) {
         return std::make_unique<PetSetForm>(std::make_unique<PetSetDialog>(o, SettingsCalls{}, false));
     }},
};

TEST(SettingsWindowPlaces, EachWindowReopensWhereItWasClosed) {
    QTemporaryDir settingsDir;
    kivotest::ScopedEnvironment settingsEnv{"KIVO_SETTINGS_DIR"};
    // Keeps the stored places in a temporary folder, so the test neither reads nor changes the
    // user's own settings.
    settingsEnv.set(settingsDir.path());
    // A fixed work area makes the result independent of the real screen; 321, 234 lies well inside
    // it.
    BaseModule::SetWorkAreaSource([](const QWidget*) { return QRect(0, 0, 1280, 1024); });
    for (const PlaceCase& c : kPlaceCases) {
        ProxyOptions options;
        {
            // The inner scope destroys the first window before the second is built. That is what
            // stores its place, as the test never calls close.
            std::unique_ptr<QDialog> first = c.make(options);
            EXPECT_EQ(first->objectName(), QLatin1String(c.name));
            first->move(321, 234);
        }
        std::unique_ptr<QDialog> again = c.make(options);
        EXPECT_EQ(again->pos(), QPoint(321, 234)) << c.name;
    }
    // Takes the fixed work area away again for the tests that follow.
    BaseModule::SetWorkAreaSource({});
}

}  // namespace
