#include "face/starter_faces.h"

#include "face/face_lines.h"
#include "platform/cp932.h"
#include "platform/unique_fd.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct StarterFace {
    const char16_t* reading;
    const char16_t* face;
};

// Common faces with their readings; every one has a Shift-JIS form and holds
// neither a backslash nor a double quote, which the face file cannot keep.
constexpr StarterFace kFaces[] = {
    {u"にこ", u"(^_^)"},          {u"にこ", u"(^-^)"},         {u"にこ", u"(*^_^*)"},
    {u"にこ", u"(^^)"},           {u"わらい", u"(^o^)"},       {u"わらい", u"(≧▽≦)"},
    {u"わらい", u"(*^▽^*)"},      {u"ばんざい", u"＼(^o^)／"},  {u"うれしい", u"(^^♪"},
    {u"うれしい", u"ヽ(^o^)丿"},  {u"ぺこり", u"m(_ _)m"},     {u"ぺこり", u"(_ _)"},
    {u"ありがとう", u"(^人^)"},   {u"ごめん", u"(>_<)"},       {u"あせ", u"(^_^;)"},
    {u"あせ", u"(^^;"},           {u"あせ", u"(;^_^A"},        {u"なみだ", u"(T_T)"},
    {u"なみだ", u"(;_;)"},        {u"なみだ", u"(ToT)"},       {u"おこる", u"(-_-#)"},
    {u"おこる", u"(｀へ´)"},      {u"ぷんぷん", u"(｀ε´)"},    {u"びっくり", u"(@_@)"},
    {u"びっくり", u"(O_O)"},      {u"はてな", u"(?_?)"},       {u"はてな", u"(・_・?)"},
    {u"ういんく", u"(^_-)"},      {u"ういんく", u"(^_-)-☆"},   {u"てれ", u"(*^^*)"},
    {u"てれ", u"(*/_＼)"},        {u"ねむい", u"(-_-)zzz"},    {u"おやすみ", u"(-.-)zzz"},
    {u"ぶい", u"(^_^)v"},         {u"ぶい", u"v(^_^)v"},       {u"ばいばい", u"(^_^)/~~"},
    {u"ばいばい", u"(^^)/~~~"},   {u"おはよう", u"(^o^)/"},    {u"よろしく", u"(^_^)/"},
    {u"がっかり", u"(-_-;)"},     {u"がっかり", u"orz"},       {u"しーっ", u"(-_-)ｼｰ"},
    {u"ちゅう", u"(*^3^*)"},      {u"ねこ", u"(=^・^=)"},      {u"いぬ", u"U^ェ^U"},
    {u"くま", u"(´(ｪ)｀)"},       {u"ぶた", u"(^(oo)^)"},      {u"おんぷ", u"(^_^)♪"},
    {u"きらきら", u"☆(^_^)☆"},   {u"がんばれ", u"(^_^)9"},
};

}  // namespace

namespace StarterFaces {

QString Text() {
    QString text;
    for (const StarterFace& f : kFaces)
        text += FaceLines::LineMake(QString::fromUtf16(f.face), QString::fromUtf16(f.reading));
    return text;
}

WriteResult WriteWhenMissing(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // A link, even a dangling one, is the family's: only an empty place is filled.
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) return WriteResult();
    // O_EXCL: made here or not at all, so a file that appears meanwhile stays.
    UniqueFd fd(::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) return errno == EEXIST ? WriteResult() : WriteResult::Failed(errno);
    const QByteArray bytes = Cp932::encode(Text());
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int error = n < 0 ? errno : ENOSPC;
            ::unlink(name.constData());
            return WriteResult::Failed(error);
        }
        done += n;
    }
    return WriteResult();
}

}  // namespace StarterFaces
