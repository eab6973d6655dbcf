#include "foundation/files/write_cause.h"

#include <cerrno>
#include <cstring>

namespace WriteCause {

namespace {

struct Cause {
    int error;
    const char16_t* words;
};

// The causes a family's machine meets; what each asks of them shows in the words.
constexpr Cause kCauses[] = {
    {ENOSPC, u"ディスクがいっぱいです"},
    {EDQUOT, u"ディスクの使用量が上限に達しています"},
    {EFBIG, u"ファイルが大きすぎます"},
    {EACCES, u"書き込みの権限がありません"},
    {EPERM, u"書き込みの権限がありません"},
    {EROFS, u"読み取り専用のディスクです"},
    {ENOENT, u"フォルダがありません"},
    {ENOTDIR, u"途中のフォルダがファイルになっています"},
    {EISDIR, u"同じ名前のフォルダがあります"},
    {EEXIST, u"同じ名前のファイルがあります"},
    {ENAMETOOLONG, u"ファイル名が長すぎます"},
    {EIO, u"ディスクの読み書きに失敗しました"},
    {EBUSY, u"ファイルが使用中です"},
    {ETXTBSY, u"ファイルが使用中です"},
    {EMFILE, u"開いているファイルが多すぎます"},
    {ENFILE, u"開いているファイルが多すぎます"},
    {EINVAL, u"ファイル名が正しくありません"},
    // A write made through a desktop tool that is not installed.
    {ENOPKG, u"必要なプログラムがインストールされていません"},
    // A table with passwords is never written with one in clear.
    {ENOKEY, u"パスワードを守る鍵が使えません"},
};

}  // namespace

QString Words(int error) {
    for (const Cause& cause : kCauses)
        if (cause.error == error) return QString::fromUtf16(cause.words);
    QString words = QStringLiteral("エラー番号 %1").arg(error);
    if (const char* name = ::strerrorname_np(error)) words += QLatin1Char(' ') + QLatin1String(name);
    return words;
}

QString Told(const QString& message, int error) {
    if (error == 0) return message;
    return message + u'（' + Words(error) + u'）';
}

}  // namespace WriteCause
