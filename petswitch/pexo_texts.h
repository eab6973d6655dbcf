// The pet switcher's own texts: file and folder names of the PostPet client
// and of the pet room, settings keys, captions and messages.
#pragma once

#include <QString>
#include <QStringList>

namespace PexoTexts {

// Settings: application, section and keys.
inline const QString kApp = QStringLiteral("Mopsel");
// Section and key texts are the names under which values are stored. Changing one cuts the program
// off from values saved under the old text, so they are not to be reworded like captions.
inline const QString kSection = QStringLiteral("PexoForm");
inline const QString kKeyProgram = QStringLiteral("ペット実行");
inline const QString kKeyFriendShare = QStringLiteral("おともだち帳管理");
inline const QString kKeyHolderShare = QStringLiteral("メールホルダー管理");
inline const QString kKeyAwakePet = QStringLiteral("活動ペット");
inline const QString kKeyViewMode = QStringLiteral("ペット表示モード");

// Where PostPet installs itself on its own system, and its program names in
// the registry's App Paths.
inline const QString kDefaultProgram = QStringLiteral("c:\\Program Files\\So-net\\PostPet20.exe");
// The closing backslash is needed, since PostPetExeFind appends the program's name directly. The
// root key is not part of this text; it is passed separately.
inline const QString kAppPathsKey = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\");
// Looked up before kProgram, so it wins when both programs are registered.
inline const QString kProgram20 = QStringLiteral("PostPet20.exe");
inline const QString kProgram = QStringLiteral("PostPet.exe");

// The pet room in PostPet's folder and its files.
inline const QString kPetRoom = QStringLiteral("ペットの部屋");
// Folder names are kept here without a closing "/"; PostPetPathSet adds it.
inline const QString kShared = QStringLiteral("共有");
inline const QString kPetList = QStringLiteral("Pexo.ini");
inline const QString kAwakeFile = QStringLiteral("PetExec.inf");

// A pet's files in PostPet's folder.
inline const QString kSettingsFile = QStringLiteral("PostPet設定.ppc");
// Same stem as the settings file, but the ending ".bak" keeps it from matching kSettingsPattern or
// kAnySettingsPattern.
inline const QString kSettingsBackup = QStringLiteral("PostPet設定.bak");
inline const QString kSettingsStem = QStringLiteral("PostPet設定");
inline const QString kFriendBook = QStringLiteral("おともだち帳");
inline const QString kReceiveHolder = QStringLiteral("受信フォルダ");
inline const QString kSendHolder = QStringLiteral("送信フォルダ");

// The pet kinds, in the order of their pictures (numbered from 1).
inline const QStringList kKinds = {QStringLiteral("POST"), QStringLiteral("BEAR"), QStringLiteral("RABI"),
                                   QStringLiteral("KAME"), QStringLiteral("CAT"),  QStringLiteral("UMA"),
                                   QStringLiteral("MECA"), QStringLiteral("HAM"),  QStringLiteral("PENG"),
                                   QStringLiteral("DOGY")};
// This must stay one of the entries of kKinds. "UMA" stands at index 5 there, which is picture 6
// when counting from 1.
inline const QString kKindOfNoKind = QStringLiteral("UMA");

// Column headers of the pet lists and of the window list.
inline const QStringList kPetColumns = {QStringLiteral("ペット名"), QStringLiteral("ペット種類"),
                                        QStringLiteral("ペットがいるホルダー"), QStringLiteral("ファイル")};
inline const QStringList kWindowColumns = {QStringLiteral("hWnd"), QStringLiteral("キャプション")};

// Captions of PostPet's windows, one per mask bit (1, 2, 4, 8).
inline const QStringList kCaptionPatterns = {
    QStringLiteral("PostPet（*）*"), QStringLiteral("PostPet for Windows * Setup1*"),
    QStringLiteral("PostPet for Windows * Setup2*"), QStringLiteral("PostPet for Windows *")};

// File choosers.
inline const QString kProgramPattern = QStringLiteral("PostPet*.exe");
// Meant for a whole path, where kProgramPattern fits a bare file name. "/w/PostPet20.exe" matches,
// while "PostPet20.exe" alone does not, as it holds no "/". For deeper folders the first "*" has
// to span several of them, so the matcher must let "*" cross a "/".
inline const QString kProgramPathPattern = QStringLiteral("*/PostPet*.exe");
inline const QString kSettingsPattern = QStringLiteral("PostPet*.ppc");
// The same pairing as for the program: this one needs a "/" before the name, kSettingsPattern does
// not.
inline const QString kSettingsPathPattern = QStringLiteral("*/PostPet*.ppc");
// Wider than kSettingsPattern, because the name need not begin with "PostPet".
inline const QString kAnySettingsPattern = QStringLiteral("*.ppc");
// Labels and patterns alternate, split by "|", and ";" parts several patterns of one label; that
// makes six pairs. Qt's own file dialog takes another form, with ";;" between filters and the
// patterns in parentheses, so this text has to be converted before it is handed to one.
inline const QString kFileFilter = QStringLiteral(
    "All Files(*.*)|*.*|Txt Files(*.txt,*.ini)|*.txt;*.ini|CSV Files(*.csv)|*.csv|WAV Files(*.wav)|*.wav|"
    "実行 Files(*.com,*.ext)|*.com;*.exe|圧縮 Files(*.zip,*.lzh)|*.zip;*.lzh");

// Message boxes.
inline const QString kTitle = QStringLiteral("確認");
// Title of the question behind PexoLinks::askDelete, whose preselected answer is No; the other
// boxes use kTitle.
inline const QString kDeleteTitle = QStringLiteral("削除確認");
inline const QString kNoPostPet = QStringLiteral("ポストペットがありまあせん。再度確認してください");
inline const QString kShareWhileRunning = QStringLiteral("PostPetが活動中は、共有の変更はできません");
inline const QString kShareNotEndedByUs =
    QStringLiteral("Mopselを使用してPostPetを終了していないので変更することができません");
inline const QString kShareHowTo = QStringLiteral("共有を変更する場合は必ず、Mopselから終了してください。");
// The "\r\n" inside this and other messages is a line break within the box.
inline const QString kUnknownPet = QStringLiteral("未確認のペットがいます。\r\nペットを実行して確認を行います");
// First half of a sentence that kEndPostPetBack finishes. Reword the two together, or the joined
// text no longer reads as one.
inline const QString kEndPostPetFront = QStringLiteral("ポストペット");
inline const QString kEndPostPetBack = QStringLiteral("を終了します");
inline const QString kNewPetRegistered =
    QStringLiteral("新規ペットを登録しました。編集でペットを選択してください。");
inline const QString kHolderAtTarget = QStringLiteral("移動先にメールホルダーが存在しています。移動できません");
inline const QString kFolderAtTarget = QStringLiteral("移動先にフォルダーが存在しています。処理を中断します。");
// Opens the bracket that kInUseBack closes with its first character, so neither half can be shown
// alone.
inline const QString kInUseFront = QStringLiteral("【");
inline const QString kInUseBack =
    QStringLiteral("】は、現在他のプロセスで使用中です。\r\n  しばらく待ってから再度削除してください！");
inline const QString kActivePetNoDelete = QStringLiteral("現在活動中のペットは削除できません");
inline const QString kReallyDelete = QStringLiteral("本当にペットを削除しますか？");
inline const QString kNoMoveSource = QStringLiteral("ポストペットがいません。再度確認してください");
inline const QString kSameHolder = QStringLiteral("同一ホルダーは選択できないよ！");
inline const QString kShareChange = QStringLiteral(
    "共有設定を変更した場合、別々の設定ファイルが存在することになります\r\n混乱したくなければ現状の設定をお勧めします");

// Faults of our own: a swap that could not be done whole is undone.
inline const QString kSwapUndone =
    QStringLiteral("ペットの入れ替えができませんでした。ペットのファイルは元のままです。\r\n");
// The second sentence tells the user that no swap took place, so this text only fits a stop before
// pet files are moved. kRunningPetNotSaved says the same, whereas kSwapUndone speaks of files put
// back.
inline const QString kPostPetStillRuns =
    QStringLiteral("PostPetが終了しませんでした。ペットの入れ替えはしていません。");
inline const QString kPostPetNotStarted = QStringLiteral("PostPetを起動できませんでした。");
inline const QString kRunningPetNotSaved =
    QStringLiteral("活動中のペットを部屋に戻せませんでした。ペットの入れ替えはしていません。");
// Ends in a full-width colon so that the folder in question can follow it.
inline const QString kDeleteRefused =
    QStringLiteral("ペットの部屋の中のペットのホルダーではないので削除しません：");

// The window and its menus.
inline const QString kCaption = QStringLiteral("Pexo");
inline const QString kSearch = QStringLiteral("検索");
inline const QString kWake = QStringLiteral("起こす");
inline const QString kSleep = QStringLiteral("お休み");
inline const QString kNew = QStringLiteral("新規");
inline const QString kEdit = QStringLiteral("編集");
// "&" marks the letter that opens an entry from the keyboard. Letters should differ within one
// menu; "C" serves both kMenuEnd and kMenuCall, which works as long as those two stand in
// different menus.
inline const QString kMenuFile = QStringLiteral("ﾌｧｲﾙ(&F)");
inline const QString kMenuMove = QStringLiteral("ﾍﾟｯﾄの引越し(&I)");
inline const QString kMenuEnd = QStringLiteral("終了(&C)");
inline const QString kMenuPet = QStringLiteral("ﾍﾟｯﾄ操作(&P)");
inline const QString kMenuCall = QStringLiteral("ﾍﾟｯﾄを部屋に呼ぶ(&C)");
inline const QString kMenuReturn = QStringLiteral("ﾍﾟｯﾄを部屋に返す(&B)");
inline const QString kMenuRegist = QStringLiteral("ﾍﾟｯﾄの新規登録(&R)");
inline const QString kMenuEdit = QStringLiteral("ﾍﾟｯﾄ情報編集(&E)");
inline const QString kMenuShare = QStringLiteral("共有設定(&S)");
inline const QString kMenuView = QStringLiteral("表示(&V)");
// The two view entries carry no "&", so they have no keyboard letter.
inline const QString kMenuLargeIcons = QStringLiteral("大きいｱｲｺﾝ");
inline const QString kMenuList = QStringLiteral("ﾘｽﾄ表示");
inline const QString kMenuHelp = QStringLiteral("ﾍﾙﾌﾟ(&H)");
inline const QString kMenuVersion = QStringLiteral("ﾊﾞｰｼﾞｮﾝ(&A)");

// The dialogs.
inline const QString kEditCaption = QStringLiteral("編集");
inline const QString kRegist = QStringLiteral("登録");
inline const QString kDelete = QStringLiteral("削除");
inline const QString kCancel = QStringLiteral("キャンセル");
inline const QString kMoveCaption = QStringLiteral("ペットの引越し");
inline const QString kMoveTo = QStringLiteral("移動先");
inline const QString kMoveFrom = QStringLiteral("移動元");
inline const QString kMoveFriends = QStringLiteral("ともだち帳も引越しする");
inline const QString kMoveHolders = QStringLiteral("メールホルダーも引越しする");
inline const QString kDecide = QStringLiteral("確定");
// The same word as kCancel in half-width katakana. The two are different strings, so comparing a
// caption with one does not find the other.
inline const QString kCancelNarrow = QStringLiteral("ｷｬﾝｾﾙ");
inline const QString kShareCaption = QStringLiteral("共有設定");
inline const QString kShareFriends = QStringLiteral("おともだち帳を共有する");
inline const QString kShareHolders = QStringLiteral("ﾒｰﾙﾎﾙﾀﾞｰを共有する");
// Begins with the particle "の", so a name has to stand in front of it.
inline const QString kAboutBack = QStringLiteral("のﾊﾞｰｼﾞｮﾝ情報");
// The space at the end parts the word from the version number that follows.
inline const QString kVersionFront = QStringLiteral("ﾊﾞｰｼﾞｮﾝ ");
// The version is held as three numbers, not as text, so it has to be converted when a caption is
// built. Read in order they give 1, 0, 7.
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 7;

}  // namespace PexoTexts
