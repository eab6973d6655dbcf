// Captions and messages of the user dialog, exactly as the user reads them.
#pragma once

#include "entities/accounts/id_high_water.h"

#include <QString>

namespace UserFormTexts {

inline const QString kCaption = QStringLiteral("ユーザー");
inline const QString kCaptionNew = QStringLiteral("ユーザー新規登録画面");
inline const QString kCaptionUpdate = QStringLiteral("ユーザー登録変更画面");
inline const QString kCaptionDelete = QStringLiteral("ユーザー削除画面");
inline const QString kExeRegister = QStringLiteral("登録");
inline const QString kExeUpdate = QStringLiteral("更新");
inline const QString kExeDelete = QStringLiteral("削除");
inline const QString kCancel = QStringLiteral("ｷｬﾝｾﾙ");
inline const QString kReset = QStringLiteral("ﾘｾｯﾄ");
inline const QString kNoFolder = QStringLiteral("←   クリックしてください！");
inline const QString kMessageTitle = QStringLiteral("確認");

// Notices and questions.
inline const QString kNoListRow = QStringLiteral("選択されたユーザーリストがありません！");
inline const QString kNoAddress = QStringLiteral("ユーザー名が登録されていません！");
inline const QString kNoPostPetMailer = QStringLiteral("メーラーにポストペットが選択されれていません");
inline const QString kWildcardToNew =
    QStringLiteral("このユーザー情報は曖昧検索の対象です！\r\n新規作成に変更しますか？");
inline const QString kAlreadyRegistered =
    QStringLiteral("このユーザー情報は既に登録されています！\r\n更新を行いますか？");
inline const QString kNotRegisteredToNew =
    QStringLiteral("このユーザーは登録されていません！\r\n新規作成に変更しますか？");
inline const QString kPostPetChild = QStringLiteral("ポストペット用のアカウント（子供）を登録してください！");
// %1 must be filled with arg() before the text is shown.
inline const QString kRegisterAcount = QStringLiteral("アカウント[%1]を登録してください！");
// %1 takes the header's address. The text spells out the marks *, ?, [ and #, so it must change
// together with the set of marks that count as a pattern.
inline const QString kHeaderPattern =
    QStringLiteral("[%1]はメールのヘッダーにあったアドレスですが、「*」「?」「[」「#」を含んでいます。\r\n"
                   "このまま登録するとパターンとして働き、ほかのアドレスのメールもこのユーザーのものになります。\r\n"
                   "パターンとして登録しますか？");

// Pets and pictures.
inline const QString kUnknownPet = QStringLiteral("UMA");
// Goes with kUnknownPet: UserLookup sets both when a side's pet kind is empty, but afterwards
// tests the kind alone.
inline const QString kUnknownPetName = QStringLiteral("未確定だよ");
// An image key, not a caption: outside pet mode UserLookup shows this picture, labelled kPostman,
// once a user row is found.
inline const QString kPostImage = QStringLiteral("POST");
inline const QString kPostman = QStringLiteral("ポストマン");
// Label outside pet mode while no user row fits; it goes with an empty image key, which gives the
// first image.
inline const QString kUndefined = QStringLiteral("未定義");
// The pet kind UserEditReq hands to GroupFormOpen, which uses it only for a new group; an existing
// row supplies its own.
inline const QString kGroupPet = QStringLiteral("KING");

// What an empty HTML conversion definition is stored as.
inline const QString kDefaultHtmlInfo = QStringLiteral("BABXPFhbuibj456+RXEDNJ+GRWIEFHCKqh860873+655299");
// The key of the user ids' high-water mark.
inline const QString& kUserIdMark = IdHighWater::kUserIdMark;
inline const QString kReFlesh = QStringLiteral("ReFlesh");

}  // namespace UserFormTexts
