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

// A page of the body, its head asking for it again.
inline QString Page(const QString& body) {
    return QStringLiteral("<html><head>%1</head><body><p>遠足は四月十日です。</p>%2</body></html>").arg(kRefreshHead, body);
}

// Every kind at once.
inline QString AllKinds() { return Page(kFrameOfThePage + kWrittenFrame + kFramesWithin + kDataFrame); }

// The frames kWrittenFrame and kFramesWithin make.
inline QStringList WrittenFrames() { return QStringList(4, QStringLiteral("about:srcdoc")); }

// The frames a page of every kind at `page` holds once shown: the page, the
// frame holding it, and the written frames of both (data and a frame of a
// frame holding the page load nothing).
inline QStringList AllKindsFrames(const QString& page) {
    return QStringList{page, page + QStringLiteral("#f")} + WrittenFrames() + WrittenFrames();
}

}  // namespace kivotest::SelfLoadingPages
