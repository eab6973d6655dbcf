// To and Cc of a compose window and the recipient picker that fills and
// completes them.
#pragma once

#include <QString>

#include <functional>

namespace ComposeWindow {

class Recipients {
public:
    // The picker as the composer offers it (see ComposeLinks::sendListReq).
    using Picker = std::function<bool(int target, int scope, QString& to, QString& cc, int mode)>;
    explicit Recipients(Picker picker) : picker_(std::move(picker)) {}

    const QString& to() const { return to_; }
    const QString& cc() const { return cc_; }
    void setTo(const QString& text) { to_ = text; }
    void setCc(const QString& text) { cc_ = text; }

    // 宛先 / ＣＣ (0 To, 1 Cc): the picker shown on both texts; true when a
    // field changed.
    bool pick(int index, int listMode);
    // 補完 beside To (0) or Cc (1): that field alone completed unseen.
    bool complete(int index, int listMode);
    // 宛先確認: both fields completed unseen; true when one changed.
    bool check(int listMode);
    // 宛先確認 is offered while To or Cc holds text.
    bool checkEnabled() const { return !to_.isEmpty() || !cc_.isEmpty(); }

private:
    bool ask(int target, int listMode, QString& to, QString& cc, int mode) const;

    Picker picker_;
    QString to_;
    QString cc_;
};

}  // namespace ComposeWindow
