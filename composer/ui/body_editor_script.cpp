#include "composer/ui/body_editor_script.h"

#include <QFile>

namespace ComposeWindowUi {

namespace {

// "own" marks our commands, so only the user's input counts as an edit;
// "done" tells the window which of its commands the report already holds.
// In plain mode a paste takes the clipboard's text only.
const char kEditorPart[] = R"JS(
(function () {
  var own = false, edited = false, done = 0, plain = false, mirror = null;
  var watched = ['bold', 'italic', 'underline', 'strikeThrough', 'justifyLeft', 'justifyCenter',
                 'justifyRight', 'insertOrderedList', 'insertUnorderedList', 'indent', 'outdent',
                 'undo', 'redo', 'copy', 'cut', 'paste', 'selectAll', 'fontName', 'fontSize', 'foreColor'];
  function states() {
    var r = {};
    watched.forEach(function (c) {
      var s = 1;
      try {
        if (document.queryCommandEnabled(c)) s = document.queryCommandState(c) ? 7 : 3;
      } catch (e) {}
      r[c] = s;
    });
    return r;
  }
  function html() {
    var d = document.doctype ? new XMLSerializer().serializeToString(document.doctype) + '\r\n' : '';
    return d + document.documentElement.outerHTML;
  }
  function text() { return document.body ? document.body.innerText : ''; }
  function report() { if (mirror) mirror.report(html(), text(), states(), edited, done); }
  function exec(n, f) {
    own = true;
    try { f(); } catch (e) {}
    own = false;
    done = n;
    report();
  }
  window.__kivo = {
    exec: exec,
    setPlain: function (on) { plain = on; },
    insertText: function (t) { document.execCommand('insertText', false, t); },
    command: function (c, v) { document.execCommand(c, false, v); },
    divOnEnter: function (on) { document.execCommand('defaultParagraphSeparator', false, on ? 'div' : 'p'); },
    focus: function () { if (document.body) document.body.focus(); }
  };
  document.designMode = 'on';
  document.addEventListener('input', function () { if (!own) edited = true; report(); }, true);
  document.addEventListener('selectionchange', function () { if (mirror) mirror.caret(states()); });
  document.addEventListener('paste', function (e) {
    if (!plain || !e.clipboardData) return;
    e.preventDefault();
    document.execCommand('insertText', false, e.clipboardData.getData('text/plain'));
  }, true);
  new QWebChannel(qt.webChannelTransport, function (channel) {
    mirror = channel.objects.mirror;
    report();
    mirror.ready();
  });
})();
)JS";

}  // namespace

QString BodyEditorScript() {
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    if (!channel.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(channel.readAll()) + QString::fromUtf8(kEditorPart);
}

}  // namespace ComposeWindowUi
