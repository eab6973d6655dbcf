#include "store/tree/tree_window.h"

#include "store/ports.h"

void RecordingTreeWindow::setCaption(const QString& text) { calls << QStringLiteral("caption ") + text; }
void RecordingTreeWindow::setStatusText(const QString& text) { calls << QStringLiteral("status ") + text; }
void RecordingTreeWindow::clearView() { calls << QStringLiteral("clearView"); }
void RecordingTreeWindow::mailPartial(Table&, int row) { calls << QStringLiteral("mailPartial %1").arg(row); }
void RecordingTreeWindow::releaseSettingsButton() { calls << QStringLiteral("releaseSettingsButton"); }
void RecordingTreeWindow::setConnectionButton(int connected) {
    calls << QStringLiteral("connection %1").arg(connected);
}
void RecordingTreeWindow::mailchkFormShow(int page) { calls << QStringLiteral("mailchkFormShow %1").arg(page); }
int RecordingTreeWindow::askYesNo(const QString& text, int defaultButton, int timeoutSeconds) {
    calls << QStringLiteral("ask %1 %2 ").arg(defaultButton).arg(timeoutSeconds) + text;
    return defaultButton == 6 ? 6 : 7;
}

namespace TreeModule {

RecordingTreeWindow& RecordingWindow() {
    static RecordingTreeWindow stand_in;
    return stand_in;
}

TreeWindow& Window() {
    TreeWindow* window = InstalledStorePorts().window;
    return window ? *window : RecordingWindow();
}

}  // namespace TreeModule
