// The page template "Template.html": six parts between which the renderer
// puts the title, sender, date, table of contents and body.
#pragma once

#include <QString>

#include <array>

namespace HtmlChngeModule {

using TemplateParts = std::array<QString, 6>;

// The parts used when there is no template file.
TemplateParts BuiltInTemplateParts();

// Fills the six parts from the file at path: every line with CR LF appended
// to the current part; a line whose first ten characters are "----------"
// starts the next part (separators after the fifth are skipped). Parts no
// separator reaches keep what they held. A missing file gives the built-in
// parts.
void HtmlTemplateRead(const QString& path, TemplateParts& parts);

// The text of a template file that reads back as the built-in parts (the
// fifth part then ends in CR LF, which a page does not show).
QString DefaultTemplateText();

// Writes the default template file at path when no file is there. False
// when it was missing and could not be written.
[[nodiscard]] bool DefaultTemplateWrite(const QString& path);

}  // namespace HtmlChngeModule
