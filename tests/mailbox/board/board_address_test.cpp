#include "mailbox/board/board_address.h"

#include <gtest/gtest.h>

namespace {

const QString kFile = QStringLiteral("/home/taro/.local/share/kivomail/dengon.ini");

// Only a web address of a real board opens; the placeholder a new station
// writes, an empty line and names set aside for examples say where the
// address goes; anything else says it is no web address.
TEST(BoardAddress, OnlyARealBoardsWebAddressOpens) {
    enum Told { Opens, NotSet, NotWeb };
    struct Case {
        const char* address;
        Told told;
    };
    const Case cases[] = {
        {"https://board.kivomail.example/", NotSet},
        {"  HTTPS://BOARD.KIVOMAIL.EXAMPLE/  ", NotSet},
        {"", NotSet},
        {"http://www.example.com/board", NotSet},
        {"https://example.org/", NotSet},
        {"https://dengon.yamada-family.jp/", Opens},
        {"http://192.168.1.20/board/", Opens},
        {"file:///etc/passwd", NotWeb},
        {"javascript:alert(1)", NotWeb},
        {"board.yamada-family.jp", NotWeb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const QString told = BoardAddress::Refusal(QString::fromLatin1(c.address), kFile);
        switch (c.told) {
        case Opens: EXPECT_TRUE(told.isEmpty()) << told.toStdString(); break;
        case NotSet:
            EXPECT_TRUE(told.startsWith(QStringLiteral("伝言板のアドレスがまだ設定されていません。"))) << told.toStdString();
            EXPECT_TRUE(told.contains(kFile)) << told.toStdString();
            break;
        case NotWeb:
            EXPECT_TRUE(told.contains(QStringLiteral("ウェブのアドレス"))) << told.toStdString();
            EXPECT_TRUE(told.contains(kFile)) << told.toStdString();
            break;
        }
    }
}

}  // namespace
