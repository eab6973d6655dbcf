/*
 * Builds the JavaScript that turns a loaded page into the editor and connects it to the window.
 * Calls from the window come in through window.__kivo, and the user's keys, pastes and selection
 * changes through document listeners; both work on one set of variables inside the script's
 * closure. A change of content sends the whole state through mirror.report, while a moved caret
 * sends just the command states through mirror.caret. The channel is opened last and mirror is
 * null until it answers, so earlier reports are dropped; the first full report then goes out ahead
 * of mirror.ready().
 */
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
                 'undo', 'redo', 'copy', 'cut', 'paste', 'selectAll', 'fontName', 'fontSize', 'foreColor',
                 'backColor', 'createLink', 'unlink', 'insertImage', 'removeFormat', 'delete', 'insertHTML'];
  var cellCommands = ['kivoInsertRow', 'kivoInsertColumn', 'kivoInsertCell', 'kivoDeleteRow',
                      'kivoDeleteColumn', 'kivoDeleteCell'];
  // The text nodes the selection touches, for the mixed states.
  function selectedTexts() {
    var s = window.getSelection();
    if (!s.rangeCount || s.isCollapsed) return [];
    var r = s.getRangeAt(0), root = r.commonAncestorContainer, out = [];
    if (root.nodeType === 3) return [root];
    var w = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
    for (var n = w.nextNode(); n; n = w.nextNode())
      if (r.intersectsNode(n) && n.nodeValue.trim()) out.push(n);
    return out;
  }
  function styled(c, el) {
    var st = getComputedStyle(el);
    if (c === 'bold') return parseInt(st.fontWeight, 10) >= 600;
    if (c === 'italic') return st.fontStyle !== 'normal';
    for (var a = el; a && a.nodeType === 1; a = a.parentNode)
      if (getComputedStyle(a).textDecorationLine.indexOf('underline') >= 0) return true;
    return false;
  }
  function mixed(c) {
    var on = 0, off = 0;
    selectedTexts().forEach(function (t) { if (styled(c, t.parentNode)) on++; else off++; });
    return on > 0 && off > 0;
  }
  function cell() {
    var s = window.getSelection();
    if (!s.rangeCount) return null;
    for (var n = s.anchorNode; n; n = n.parentNode)
      if (n.nodeName === 'TD' || n.nodeName === 'TH') return n;
    return null;
  }
  function hex(v) {
    var m = /rgba?\((\d+),\s*(\d+),\s*(\d+)(,\s*([\d.]+))?\)/.exec(v || '');
    if (!m) return v || '';
    if (m[5] !== undefined && parseFloat(m[5]) === 0) return '';
    return '#' + [m[1], m[2], m[3]].map(function (x) { return ('0' + parseInt(x, 10).toString(16)).slice(-2); }).join('').toUpperCase();
  }
  function sizeValue() {
    var texts = selectedTexts(), first = null;
    for (var i = 0; i < texts.length; i++) {
      var px = getComputedStyle(texts[i].parentNode).fontSize;
      if (first === null) first = px; else if (px !== first) return '';
    }
    return String(document.queryCommandValue('fontSize') || '');
  }
  // The states last reported.
  var known = {};
  function states() {
    var r = known = {};
    watched.forEach(function (c) {
      var s = 1;
      try {
        if (document.queryCommandEnabled(c)) s = document.queryCommandState(c) ? 7 : 3;
        if (s !== 1 && (c === 'bold' || c === 'italic' || c === 'underline') && mixed(c)) s = 11;
      } catch (e) {}
      r[c] = s;
    });
    var inCell = cell() ? 3 : 1;
    cellCommands.forEach(function (c) { r[c] = inCell; });
    var picked = selectedElement();
    r.kivoBringForward = r.kivoSendBackward = picked ? 3 : 1;
    r.kivoFont = r.kivoFind = 3;
    try {
      r['value:fontName'] = String(document.queryCommandValue('fontName') || '').replace(/^["']|["']$/g, '');
      r['value:fontSize'] = sizeValue();
      r['value:foreColor'] = hex(document.queryCommandValue('foreColor'));
      r['value:backColor'] = hex(document.queryCommandValue('backColor'));
    } catch (e) {}
    return r;
  }
  function selectedElement() {
    var s = window.getSelection();
    if (!s.rangeCount) return null;
    var r = s.getRangeAt(0);
    if (r.startContainer === r.endContainer && r.endOffset - r.startOffset === 1) {
      var n = r.startContainer.childNodes[r.startOffset];
      if (n && n.nodeType === 1 && n.nodeName === 'IMG') return n;
    }
    return null;
  }
  function tableCommand(op) {
    var c = cell();
    if (!c) return;
    var row = c.parentNode, table = row;
    while (table && table.nodeName !== 'TABLE') table = table.parentNode;
    if (!table) return;
    var ci = c.cellIndex, ri = row.rowIndex;
    function blank(td) { td.innerHTML = '&nbsp;'; }
    if (op === 'kivoInsertRow') {
      var added = table.insertRow(ri + 1);
      for (var i = 0; i < row.cells.length; i++) blank(added.insertCell(-1));
    } else if (op === 'kivoInsertColumn') {
      for (var j = 0; j < table.rows.length; j++) {
        var r = table.rows[j];
        blank(r.insertCell(Math.min(ci + 1, r.cells.length)));
      }
    } else if (op === 'kivoInsertCell') {
      blank(row.insertCell(ci + 1));
    } else if (op === 'kivoDeleteRow') {
      table.deleteRow(ri);
    } else if (op === 'kivoDeleteColumn') {
      for (var k = 0; k < table.rows.length; k++)
        if (table.rows[k].cells.length > ci) table.rows[k].deleteCell(ci);
    } else if (op === 'kivoDeleteCell') {
      row.deleteCell(ci);
    }
    if (!table.rows.length || !table.querySelector('td,th')) table.parentNode.removeChild(table);
  }
  function layer(step) {
    var el = selectedElement();
    if (el) el.style.zIndex = String((parseInt(el.style.zIndex, 10) || 0) + step);
  }
  function html() {
    var d = document.doctype ? new XMLSerializer().serializeToString(document.doctype) + '\r\n' : '';
    return d + document.documentElement.outerHTML;
  }
  // The text the browser's innerText gives, read from the document itself
  // where it is made only of our plain lines, so a report never waits for
  // the page to be laid out (after a long paste, a second and more).
  function text() {
    if (!document.body) return '';
    var t = linesText();
    return t === null ? document.body.innerText : t;
  }
  // Whether an element's text shows as it stands in the document: shown,
  // with the white space rule given, its letters unchanged.
  function shownAs(el, display, whiteSpace) {
    var st = getComputedStyle(el);
    return st.display === display && st.whiteSpace === whiteSpace && st.textTransform === 'none' &&
           st.visibility === 'visible';
  }
  // The text of one line (a DIV with no attributes holding text, line
  // breaks and our TAB spans), or null where the browser could show it
  // otherwise: a blank it would fold (at either end of a run of text, two
  // together, a TAB or a line end within the text).
  function lineText(line) {
    if (line.attributes.length || !shownAs(line, 'block', 'normal')) return null;
    var out = '', run = '';
    function runEnds() {
      if (/[\t\n\r\f]|  |^ | $/.test(run)) return false;
      out += run;
      run = '';
      return true;
    }
    for (var n = line.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === 3) {
        run += n.nodeValue;
      } else if (n.nodeName === 'BR' && !n.attributes.length) {
        if (!runEnds()) return null;
        out += '\n';
      } else if (n.nodeName === 'SPAN' && n.attributes.length === 1 && n.getAttribute('style') === 'white-space:pre' &&
                 n.childNodes.length === 1 && n.firstChild.nodeType === 3 && n.firstChild.nodeValue === '\t' &&
                 shownAs(n, 'inline', 'pre')) {
        if (!runEnds()) return null;
        out += '\t';
      } else if (n.nodeType !== 8) {
        return null;
      }
    }
    return runEnds() ? out : null;
  }
  // The whole text of a body of lines (blanks between them, as a loaded
  // document has, show nothing), each line's text on a line of its own as
  // innerText puts it; null for any other document.
  function linesText() {
    var body = document.body;
    if (!shownAs(body, 'block', 'normal')) return null;
    var lines = [];
    for (var n = body.firstChild; n; n = n.nextSibling) {
      if (n.nodeType === 3) {
        if (/[^ \t\n\r]/.test(n.nodeValue)) return null;
      } else if (n.nodeName === 'DIV') {
        var t = lineText(n);
        if (t === null) return null;
        if (t) lines.push(t);
      } else if (n.nodeType !== 8) {
        return null;
      }
    }
    return lines.join('\n');
  }
  // An empty line as our documents write it ("<DIV>&nbsp;</DIV>"): its one
  // blank, which what is typed there replaces.
  function blankOfEmptyLine(n) {
    if (!n || n.nodeType !== 3 || n.nodeValue !== '\u00a0') return null;
    var line = n.parentNode;
    if (!line || line === document.body || line.textContent !== '\u00a0' || line.querySelector('img,hr,table'))
      return null;
    return n;
  }
  function firstText() {
    var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
      acceptNode: function (n) {
        var p = n.parentNode ? n.parentNode.nodeName : '';
        if (p === 'SCRIPT' || p === 'STYLE' || p === 'TITLE') return NodeFilter.FILTER_REJECT;
        return /[^\s]|\u00a0/.test(n.nodeValue) ? NodeFilter.FILTER_ACCEPT : NodeFilter.FILTER_SKIP;
      }
    });
    return w.nextNode();
  }
  // The caret of a new page: at the start of its first text. A page has no
  // caret until it is clicked, and nothing can be inserted without one.
  function caretAtStart() {
    if (!document.body) return;
    var first = firstText();
    window.getSelection().collapse(first || document.body, 0);
  }
  // The blank of the empty line the caret stands in, if it does.
  function blankAtCaret() {
    var s = window.getSelection();
    if (!s.rangeCount || !s.isCollapsed) return null;
    var n = s.anchorNode;
    if (n && n.nodeType === 1 && n.childNodes.length)
      n = n.childNodes[Math.min(s.anchorOffset, n.childNodes.length - 1)];
    if (n && n.nodeType === 1 && n.childNodes.length === 1) n = n.firstChild;
    return blankOfEmptyLine(n);
  }
  // What is typed or inserted on an empty line takes the place of its blank.
  function takeBlank() {
    var blank = blankAtCaret();
    if (blank) window.getSelection().setBaseAndExtent(blank, 0, blank, 1);
  }
  // Plain text as the lines our documents are made of: a DIV a line, an
  // empty line holding a no-break space (the browser's own empty line, a
  // lone line break, reads as two). "&", "<" and ">" stay text; a run of
  // blanks keeps every blank and a TAB its width. An empty first or last
  // piece of a paste is a line break, which the line the paste lands in
  // takes up.
  function linesMarkup(lines, merged) {
    return lines.map(function (l, i) {
      if (!l) return merged && (i === 0 || i === lines.length - 1) ? '<div><br></div>' : '<div>&nbsp;</div>';
      var t = l.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
               .replace(/  /g, ' \u00a0').replace(/^ /, '\u00a0').replace(/ $/, '\u00a0')
               .replace(/\t/g, '<span style="white-space:pre">\t</span>');
      return '<div>' + t + '</div>';
    }).join('');
  }
  // The line (a DIV holding no block of its own) both ends of the selection
  // stand in, each straight in the line's own text rather than inside its
  // formatting: a paste of several lines can split it itself. Elsewhere the
  // browser's insertion keeps its say.
  function lineOfSelection(r) {
    function lineOf(n) { return n && n.nodeType === 3 ? n.parentNode : n; }
    var line = lineOf(r.startContainer);
    if (!line || line.nodeName !== 'DIV' || line === document.body || !document.body.contains(line)) return null;
    if (lineOf(r.endContainer) !== line) return null;
    return line.querySelector('div,p,table,blockquote,ul,ol,li,dl,pre,hr,center,h1,h2,h3,h4,h5,h6') ? null : line;
  }
  // Something a line shows: more than blanks the browser leaves out.
  function hasContent(n) { return /[^ \t\r\n]/.test(n.textContent) || !!n.querySelector('img,table,hr'); }
  // A blank at either side of where the line is split would vanish at the
  // end or the start of a line: a no-break one keeps it, as the browser's
  // own insertion does.
  function keepEdgeBlank(n, atEnd) {
    var w = document.createTreeWalker(n, NodeFilter.SHOW_TEXT), t = null;
    for (var x = w.nextNode(); x; x = w.nextNode()) {
      if (!x.nodeValue) continue;
      t = x;
      if (!atEnd) break;
    }
    if (!t) return;
    var v = t.nodeValue;
    if (atEnd && v.slice(-1) === ' ') t.nodeValue = v.slice(0, -1) + '\u00a0';
    if (!atEnd && v.charAt(0) === ' ') t.nodeValue = '\u00a0' + v.slice(1);
  }
  // Several lines in place of the selection within one line, in one change
  // of the document: the line keeps its text before the selection and ends
  // with the first of them, the last of them begins a line that goes on
  // with the text after it, the others stand between as lines of their own.
  // The caret after the last; false where the selection is not within one
  // line.
  function splitLineWith(lines) {
    var s = window.getSelection();
    if (!s.rangeCount) return false;
    var r = s.getRangeAt(0), line = lineOfSelection(r);
    if (!line) return false;
    r.deleteContents();
    var rest = document.createRange();
    rest.setStart(r.startContainer, r.startOffset);
    rest.setEnd(line, line.childNodes.length);
    var after = rest.extractContents();
    var put = document.createRange().createContextualFragment(linesMarkup(lines, false));
    var first = put.firstChild, last = put.lastChild, goesOn = hasContent(after);
    keepEdgeBlank(line, true);
    if (lines[0]) while (first.firstChild) line.appendChild(first.firstChild);
    if (!hasContent(line)) line.textContent = '\u00a0';
    put.removeChild(first);
    // An empty last line gives its blank to the text after the caret.
    if (goesOn && !lines[lines.length - 1]) last.textContent = '';
    var caret = last.childNodes.length;
    if (goesOn) {
      keepEdgeBlank(after, false);
      last.appendChild(after);
    }
    line.parentNode.insertBefore(put, line.nextSibling);
    if (!own) edited = true;
    // The text goes to the window before the caret moves: placing the caret
    // lays the whole document out, and so do the commands' states, which
    // follow with the caret (the selection's change reports them).
    if (mirror) mirror.report(html(), text(), known, edited, done);
    s.collapse(last, caret);
    // The caret in sight, below the last line put in, as after a typed line.
    last.scrollIntoView({block: 'nearest'});
    return true;
  }
  // Plain text at the caret (a paste in plain mode, the window's own
  // insertions) in one step. Several lines within a line take their place
  // as lines of their own at once: the browser's editing steps work over the
  // whole document for each line, and a long letter took it minutes.
  // Across lines or within formatting they go in as the browser's one
  // editing step.
  function insertPlain(t) {
    if (!caretInBody()) caretAtStart();
    takeBlank();
    var lines = t.replace(/\r\n?/g, '\n').split('\n');
    if (lines.length === 1) {
      document.execCommand('insertText', false, t);
      return;
    }
    if (splitLineWith(lines)) return;
    document.execCommand('insertHTML', false, linesMarkup(lines, true));
    var at = window.getSelection().focusNode;
    if (at && at.nodeType === 3) at = at.parentNode;
    if (at && at.scrollIntoView) at.scrollIntoView({block: 'nearest'});
  }
  function caretInBody() {
    var s = window.getSelection();
    return s.rangeCount > 0 && document.body && document.body.contains(s.anchorNode);
  }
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
    insertText: insertPlain,
    // Lines of their own above the document's text (a forward's header
    // block), so none of a forwarded page's formatting reaches them; an
    // empty first line of ours is taken by them. The caret ends on the last.
    insertAbove: function (t) {
      var body = document.body;
      if (!body) return;
      var first = body.firstElementChild;
      if (first && first.nodeName === 'DIV' && !first.attributes.length && blankOfEmptyLine(first.firstChild))
        body.removeChild(first);
      var box = document.createElement('div');
      box.innerHTML = linesMarkup(t.replace(/\r\n?/g, '\n').split('\n'), false);
      var last = box.lastChild, anchor = body.firstChild;
      while (box.firstChild) body.insertBefore(box.firstChild, anchor);
      if (last) window.getSelection().collapse(last, last.childNodes.length);
    },
    command: function (c, v) {
      if (cellCommands.indexOf(c) >= 0) tableCommand(c);
      else if (c === 'kivoBringForward') layer(1);
      else if (c === 'kivoSendBackward') layer(-1);
      else document.execCommand(c, false, v);
    },
    browse: function (on) { document.designMode = on ? 'off' : 'on'; },
    bodyAttribute: function (n, v) { if (document.body) document.body.setAttribute(n, v); },
    divOnEnter: function (on) { document.execCommand('defaultParagraphSeparator', false, on ? 'div' : 'p'); },
    focus: function () { if (document.body) document.body.focus(); },
    // The page takes keys only from the program's first commands on, which
    // set the default font with it: a key typed before would have the font
    // set in the middle of the text (a blank lost, the rest in a FONT).
    editable: function () {
      document.designMode = 'on';
      if (!caretInBody()) caretAtStart();
    }
  };
  caretAtStart();
  // A key that writes (a character, or the input method taking over) on an
  // empty line: its blank goes, wherever the click left the caret.
  document.addEventListener('keydown', function (e) {
    if (e.ctrlKey || e.altKey || e.metaKey || e.isComposing || document.designMode !== 'on') return;
    if (e.key.length === 1 || e.key === 'Process') takeBlank();
  }, true);
  document.addEventListener('input', function () { if (!own) edited = true; report(); }, true);
  // Tab puts eight blanks at the caret; Shift+Tab leaves the editor for
  // the fields above.
  document.addEventListener('keydown', function (e) {
    if (e.key !== 'Tab' || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey || document.designMode !== 'on') return;
    e.preventDefault();
    takeBlank();
    document.execCommand('insertText', false, '        ');
  }, true);
  document.addEventListener('selectionchange', function () { if (mirror) mirror.caret(states()); });
  // What a paste, a drop or an input method's commit puts on an empty line
  // takes the place of its blank as well.
  document.addEventListener('beforeinput', function (e) {
    if (/^insert(Text|CompositionText|FromPaste|FromDrop|ReplacementText)$/.test(e.inputType)) takeBlank();
  }, true);
  document.addEventListener('compositionstart', takeBlank, true);
  document.addEventListener('paste', function (e) {
    takeBlank();
    if (!plain || !e.clipboardData) return;
    e.preventDefault();
    insertPlain(e.clipboardData.getData('text/plain'));
  }, true);
  new QWebChannel(qt.webChannelTransport, function (channel) {
    mirror = channel.objects.mirror;
    report();
    mirror.ready();
  });
})();
)JS";

}  // namespace

// Joins Qt's channel client and the editor part into one source text, read anew at each call. It
// is meant to run once per document, since a second run would add every listener again and start
// with edited false: one Tab would then put in sixteen blanks instead of eight. It needs
// qt.webChannelTransport in the world it runs in, and an object published on the channel as
// "mirror" with report, caret and ready. For a command numbered 5, exec sets done to 5 after the
// work, so a report sent by an input event during the work still carries the earlier number.
QString BodyEditorScript() {
    // The ":/" prefix makes QFile read from the resources built into the program, where the Qt
    // WebChannel module puts its JavaScript client, so no file on disk is involved. That client
    // defines the QWebChannel constructor which the editor part calls as its last statement. The
    // file object is local and closes itself when the function returns.
    QFile channel(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    // Without the client the result is an empty string rather than the editor part alone. On its
    // own that part would still set window.__kivo, place the caret and add its listeners, then
    // stop with a ReferenceError at new QWebChannel: keys would be handled, but mirror would stay
    // null and no change would be reported. An empty script leaves the page untouched, yet it
    // never calls ready() either, so a caller that waits for that call has to tell this case by
    // the empty text.
    if (!channel.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(channel.readAll()) + QString::fromUtf8(kEditorPart);
}

}  // namespace ComposeWindowUi
