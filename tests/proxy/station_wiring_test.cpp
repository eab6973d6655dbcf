// The main program's one wiring: the parts that are built reach the running
// station through it (the test supplies no call of its own).
#include "foundation/tables/table_registry.h"
#include "foundation/ui/msg_form.h"
#include "maillib/mime/attachments.h"
#include "proxy/intake/companion_requests.h"
#include "proxy/programs/station.h"
#include "proxy/schedule/minute_work.h"
#include "store/boxes/box_idou.h"
#include "store/status/status_msg.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <malloc.h>

namespace {

const QString kMsid = QStringLiteral("0123456789abcdef0123456789abcdef");

// A station of real parts over boxes of the test's own.
class StationParts : public ::testing::Test {
protected:
    // A received mail with its row; packed moves it (file and row) into 圧縮.
    int storeMail(const QByteArray& mail, bool packed = false) {
        boxes.folder().put(QStringLiteral("受信/") + kMsid, mail);
        Table& receive = boxes.box(MailBoxes::kReceive);
        const int row = receive.addRow(QStringLiteral("pics"));
        receive.setCell(row, MailRow::kMessageId, kMsid);
        receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
        if (!packed) return row;
        bool progress = true;
        EXPECT_EQ(ProxyModule::MailBoxIdou(progress, MailBoxes::kReceive, MailBoxes::kPacked, row, 0, 0), -1);
        return 1;
    }
    void command(const QString& line) { ProxyCompanion::CommandExec(line.arg(kMsid), station.services()); }

    kivotest::StationBoxes boxes;
    Station station;
};

TEST_F(StationParts, AnSmtpListenerReportOtherThanOkDefersTheSendBoxOwners) {
    ProxyModule::DelayJobBits = 0;
    station.localServers().SSMTPActiveSet(QStringLiteral("Error"), QStringLiteral("3"));
    EXPECT_EQ(ProxyModule::DelayJobBits & ProxyModule::kDelaySendUsers, ProxyModule::kDelaySendUsers);
    ProxyModule::DelayJobBits = 0;
}

}  // namespace
