// Mail pages that ask to be loaded again at once, without a script (any
// sender can write them): the page by its head, a frame holding the page,
// frames written in the page (srcdoc), within one another and sent to an
// empty page, and a frame of a data address. A page shown by the station
// loads each of them once and then stays still.
#pragma once

#include <QString>
#include <QStringList>

namespace kivotest::SelfLoadingPages {

// Asks for the page again at once.
inline const QString kRefreshHead = QStringLiteral("<meta http-equiv=\"refresh\" content=\"0\">");
inline const QString kFrameOfThePage = QStringLiteral("<iframe src=\"#f\"></iframe>");
// Written as markup tools write them: the refresh only a browser reads as one.
inline const QString kWrittenFrame = QStringLiteral(
    "<iframe srcdoc=\"&lt;meta http-equiv=refresh content=0&gt;&lt;p&gt;枠の中です。&lt;/p&gt;\"></iframe>");
inline const QString kFramesWithin = QStringLiteral(
    "<iframe srcdoc=\"<p>外の枠</p><iframe srcdoc='&lt;meta http-equiv=refresh content=0&gt;<p>内の枠</p>'></iframe>"
    "<iframe srcdoc='&lt;meta http-equiv=&quot;refresh&quot; content=&quot;0;url=about:blank&quot;&gt;'></iframe>\">"
    "</iframe>");
inline const QString kDataFrame = QStringLiteral(
    "<object type=\"text/html\" data=\"data:text/html,%3Cmeta%20http-equiv%3Drefresh%20content%3D0%3E\"></object>");

// Charset declarations that, read as a browser reads them, would make
// ISO-2022-JP of a UTF-8 page (a "charset=" inside another attribute, a ">"
// inside a quoted value): the escape would drop out of "<ifr ESC ( B ame" and
// leave a frame that refreshes itself, not sandboxed. Read as the station
// wrote the page there is no frame.
inline const QString kCharsetFrames = QStringLiteral(
    "<meta name=\"charset=x\" charset=\"iso-2022-jp\">"
    "<ifr\x1b(Bame srcdoc=\"&lt;meta http-equiv=refresh content=0&gt;x\"></iframe>"
    "<meta content=\"a>b\" charset=\"iso-2022-jp\">"
    "<ifr\x1b(Bame srcdoc=\"&lt;meta http-equiv=refresh content=0&gt;y\"></iframe>");

// A page of the body, its head asking for it again.
inline QString Page(const QString& body) {
    return QStringLiteral("<html><head>%1</head><body><p>遠足は四月十日です。</p>%2</body></html>").arg(kRefreshHead, body);
}

// Every kind at once.
inline QString AllKinds() {
    return Page(kFrameOfThePage + kWrittenFrame + kFramesWithin + kDataFrame + kCharsetFrames);
}

// The frames kWrittenFrame and kFramesWithin make.
inline QStringList WrittenFrames() { return QStringList(4, QStringLiteral("about:srcdoc")); }

// The frames a page of every kind at `page` holds once shown: the page, the
// frame holding it, and the written frames of both (data and a frame of a
// frame holding the page load nothing).
inline QStringList AllKindsFrames(const QString& page) {
    return QStringList{page, page + QStringLiteral("#f")} + WrittenFrames() + WrittenFrames();
}

}  // namespace kivotest::SelfLoadingPages
