/*
 * Checks SettleLocalTimeZone. With TZ unset, it must point TZ at the system zone file when that
 * file exists, without shifting local time. It must also leave any TZ the user set untouched, even
 * an empty one. The fixture saves TZ before each test and restores it afterwards, so each case
 * starts from the caller's environment.
 */
#include "platform/local_time_zone.h"

#include <QDateTime>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

namespace {

// Puts TZ back as the test found it.
class TimeZoneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet("TZ"))
            m_saved = qgetenv("TZ");
    }
    void TearDown() override
    {
        if (m_saved)
            qputenv("TZ", *m_saved);
        else
            qunsetenv("TZ");
        // tzset re-reads TZ, so the C library's cached zone matches the restored variable for the
        // tests that follow.
        tzset();
    }

    std::optional<QByteArray> m_saved;
};

TEST_F(TimeZoneTest, UnsetZoneNamesTheSystemFileAndKeepsTheSameLocalTime)
{
    qunsetenv("TZ");
    tzset();
    const QDateTime instant = QDateTime::fromSecsSinceEpoch(1'780'000'000);
    const QString before = instant.toLocalTime().toString(Qt::ISODate);

    SettleLocalTimeZone();

    if (QFileInfo::exists(QStringLiteral("/etc/localtime")))
        EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    else
        EXPECT_FALSE(qEnvironmentVariableIsSet("TZ"));
    // The same instant must format identically before and after, so naming the file changed no
    // offset.
    EXPECT_EQ(instant.toLocalTime().toString(Qt::ISODate), before);
}

TEST_F(TimeZoneTest, ZoneTheUserSetIsKept)
{
    for (const QByteArray &zone : {QByteArray("UTC"), QByteArray("America/Sao_Paulo"),
                                  QByteArray("")}) {
        qputenv("TZ", zone);
        SettleLocalTimeZone();
        EXPECT_TRUE(qEnvironmentVariableIsSet("TZ")) << zone.constData();
        EXPECT_EQ(qgetenv("TZ"), zone);
    }
}

} // namespace
