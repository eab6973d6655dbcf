// Button captions the settings dialogs share.
#pragma once

#include <QString>

namespace SettingsTexts {

inline const QString kConfirm = QStringLiteral("確定");
inline const QString kCancel = QStringLiteral("取消");

}  // namespace SettingsTexts
