// Converts 50 MB each of ISO-2022-JP, EUC-JP and UTF-8 mail text to
// Shift-JIS (CP932) with our converters and with glibc iconv doing the same
// (ISO-2022-JP-3, EUC-JP-MS and UTF-8 to CP932, one descriptor reused), mail
// by mail, and prints MB/s and the median ratio of our time to iconv's (at
// most 1.0 is the goal).
#include "bench/bench_rounds.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QList>

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr qsizetype kBytesPerCharset = 50 * 1000 * 1000;
constexpr qsizetype kMailBytes = 16 * 1024;
constexpr int kRounds = 3;
// Our arithmetic converters should beat table-driven iconv.
constexpr double kGoal = 1.0;

// A mail body of everyday Japanese: kana, kanji, full-width and ASCII words,
// and half-width kana, CR LF line ends (no NEC row 13: ISO-2022-JP-3 refuses
// it under "ESC $ B").
QString sampleText() {
    return QStringLiteral(
        "山田様\r\n\r\nいつもお世話になっております。株式会社サンプルの佐藤です。\r\n"
        "先日ご依頼いただいた見積書（No.2024-0815）を添付いたしましたので、ご確認ください。\r\n"
        "納期は（１）発注後２週間、（２）在庫品は翌営業日出荷となります。ｶﾀﾛｸﾞ番号：ABC-123\r\n"
        "ご不明な点がございましたら、お気軽にお問い合わせください。\r\n"
        "Please contact us at info@example.co.jp for the English version.\r\n"
        "──────────────────────\r\n"
        "株式会社サンプル　営業部　佐藤 一郎\r\nTEL: 03-1234-5678 / FAX: 03-1234-5679\r\n\r\n");
}

// Mails of about kMailBytes each, cut at line ends, until total bytes.
QList<QByteArray> makeMails(const QByteArray& unit, qsizetype total) {
    QList<QByteArray> mails;
    QByteArray mail;
    qsizetype sum = 0;
    while (sum < total) {
        mail += unit;
        if (mail.size() >= kMailBytes) {
            sum += mail.size();
            mails.append(mail);
            mail.clear();
        }
    }
    return mails;
}

qsizetype totalSize(const QList<QByteArray>& mails) {
    qsizetype n = 0;
    for (const QByteArray& m : mails) n += m.size();
    return n;
}

class IconvFloor {
public:
    explicit IconvFloor(const char* from) : cd_(iconv_open("CP932", from)) {}
    ~IconvFloor() {
        if (ok()) iconv_close(cd_);
    }
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one mail into out; bytes iconv refuses are skipped and counted.
    qsizetype convert(const QByteArray& mail, QByteArray& out) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        out.resize(mail.size() * 2 + 16);
        char* in = const_cast<char*>(mail.constData());
        size_t inLeft = static_cast<size_t>(mail.size());
        char* dst = out.data();
        size_t dstLeft = static_cast<size_t>(out.size());
        while (inLeft > 0) {
            if (iconv(cd_, &in, &inLeft, &dst, &dstLeft) != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) break;
            ++refused_;
            ++in;
            --inLeft;
        }
        out.truncate(dst - out.data());
        return out.size();
    }
    qsizetype refused() const { return refused_; }

private:
    iconv_t cd_;
    qsizetype refused_ = 0;
};

// The median seconds of the rounds, each side.
struct Result {
    double ours = 0;
    double floor = 0;
};

Result measure(const char* label, const QList<QByteArray>& mails, QByteArray (*ours)(QByteArrayView),
               const char* iconvName, const QString& expected) {
    IconvFloor floor(iconvName);
    if (!floor.ok()) {
        std::printf("%-12s iconv has no %s\n", label, iconvName);
        return {};
    }
    Rounds oursRounds, floorRounds;
    qsizetype sink = 0;
    QByteArray out;
    for (int round = 0; round < kRounds; ++round) {
        oursRounds.add(BenchRounds::Seconds([&] {
            for (const QByteArray& mail : mails) sink += ours(mail).size();
        }));
        floorRounds.add(BenchRounds::Seconds([&] {
            for (const QByteArray& mail : mails) sink += floor.convert(mail, out);
        }));
    }
    const Result r{oursRounds.median(), floorRounds.median()};
    // Both sides must give the same text for the first mail.
    QByteArray check;
    floor.convert(mails.first(), check);
    const bool same = Cp932::decode(ours(mails.first())) == Cp932::decode(check) &&
                      Cp932::decode(ours(mails.first())).startsWith(expected.left(20));
    const double mb = totalSize(mails) / 1e6;
    std::printf("%-12s %6.1f MB  ours %7.1f MB/s  iconv %-13s %7.1f MB/s  median ratio %.2f%s%s\n", label, mb,
                mb / r.ours, iconvName, mb / r.floor, r.ours / r.floor, same ? "" : "  (outputs differ!)",
                floor.refused() ? "  (iconv refused bytes)" : "");
    if (sink == 42) std::printf(" ");
    return r;
}

}  // namespace

int main() {
    const QString text = sampleText();
    const QByteArray sjis = Cp932::encode(text);
    const QList<QByteArray> jisMails = makeMails(JConv::SJisToJis(sjis), kBytesPerCharset);
    QByteArray euc;
    {
        iconv_t cd = iconv_open("EUC-JP-MS", "UTF-8");
        QByteArray utf8 = text.toUtf8();
        euc.resize(utf8.size() * 2);
        char* in = utf8.data();
        size_t inLeft = utf8.size();
        char* dst = euc.data();
        size_t dstLeft = euc.size();
        iconv(cd, &in, &inLeft, &dst, &dstLeft);
        euc.truncate(dst - euc.data());
        iconv_close(cd);
    }
    const QList<QByteArray> eucMails = makeMails(euc, kBytesPerCharset);
    const QList<QByteArray> utf8Mails = makeMails(text.toUtf8(), kBytesPerCharset);

    std::printf("mail text to Shift-JIS (CP932), %lld KB mails, median of %d rounds\n",
                static_cast<long long>(kMailBytes / 1024), kRounds);
    const Result jis = measure("ISO-2022-JP", jisMails, JConv::JisToSjis, "ISO-2022-JP-3", text);
    const Result eucR = measure("EUC-JP", eucMails, JConv::EucToSjis, "EUC-JP-MS", text);
    const Result utf = measure("UTF-8", utf8Mails, JConv::UTF8ToSjis, "UTF-8", text);
    const double ours = jis.ours + eucR.ours + utf.ours;
    const double floor = jis.floor + eucR.floor + utf.floor;
    const double mb = (totalSize(jisMails) + totalSize(eucMails) + totalSize(utf8Mails)) / 1e6;
    std::printf("all          %6.1f MB  ours %7.1f MB/s  iconv               %7.1f MB/s  median ratio %.2f (goal <= %.2f)\n",
                mb, mb / ours, mb / floor, ours / floor, kGoal);
    return 0;
}
