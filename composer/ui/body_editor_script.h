// The script the body editor injects into its page's application world: it
// switches editing on, runs our commands and reports the document back.
#pragma once

#include <QString>

namespace ComposeWindowUi {

// qwebchannel.js followed by our own part; empty when Qt's channel script is
// missing.
QString BodyEditorScript();

}  // namespace ComposeWindowUi
