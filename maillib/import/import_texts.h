// File names, patterns and registry names of the other mail clients whose
// folders can be imported.
#pragma once

namespace ImportTexts {

// PostPet mail client: its folder files and the two folders below its own.
inline constexpr const char16_t* kPostPetReceiveFolder = u"受信フォルダ/";
inline constexpr const char16_t* kPostPetSendFolder = u"送信フォルダ/";
inline constexpr const char16_t* kPostPetIndexPattern = u"*.ppl";
inline constexpr const char16_t* kPostPetMessagePattern = u"*.ppm";
inline constexpr const char* kPplMagic0 = "SsS0";
inline constexpr const char* kPplMagic1 = "SsS1";
// A PostPet multipart mail keeps its parts in the header region; its text
// becomes a last text/plain part and the closing boundary.
inline constexpr const char16_t* kBoundaryParam = u"Boundary=";
inline constexpr const char* kPostPetTextPartHead =
    "Content-Type: text/plain; charset=iso-2022-jp\r\nContent-Transfer-Encoding: 7bit\r\n\r\n";

// Outlook Express 5: folder files, the folder list file, and where the
// store of the current identity is named.
inline constexpr const char16_t* kDbxPattern = u"*.dbx";
inline constexpr const char16_t* kMbxPattern = u"*.mbx";
inline constexpr const char16_t* kFoldersDbx = u"Folders.dbx";
inline constexpr const char16_t* kFoldersNch = u"folders.nch";
inline constexpr const char16_t* kIdentitiesKey = u"Identities";
inline constexpr const char16_t* kStartAsValue = u"Start As";
inline constexpr const char16_t* kDefaultUserIdValue = u"Default User ID";
inline constexpr const char16_t* kIdentityKeyStart = u"Identities\\";
inline constexpr const char16_t* kOutlookExpressKeyEnd = u"\\Software\\Microsoft\\Outlook Express\\5.0";
inline constexpr const char16_t* kStoreRootValue = u"Store Root";

}  // namespace ImportTexts
