// Batch configuration: the terminals list, the profile's groups, and whole
// batches against a site of simulated terminals on port 23.

#include "config_port_listener.h"
#include "harness/loopback_client.h"
#include "scripted_terminal.h"
#include "sim_terminal.h"
#include "tcpconfig/batch_addresses.h"
#include "tcpconfig/batch_runner.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/default_config.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>

namespace {

// Keeps order and repeats exactly as given, so the expected lists themselves pin down the parser's
// order and its de-duplication.
QList<QHostAddress> addresses(const QStringList &texts)
{
    QList<QHostAddress> out;
    for (const QString &text : texts)
        out << QHostAddress(text);
    return out;
}

} // namespace

// name becomes the instantiated test's suffix; expected is the address list in the order the
// parser must yield it; error is the offending token, empty when every token was accepted.
struct ListCase
{
    const char *name;
    QString text;
    QStringList expected;
    QString error;
};

class TerminalListTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(TerminalListTest, AddressesAndRangesInOrder)
{
    const TerminalList list = ParseTerminalList(GetParam().text);
    EXPECT_EQ(list.error, GetParam().error);
    EXPECT_EQ(list.addresses, addresses(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, TerminalListTest,
    ::testing::Values(ListCase{"shortRange",
                               "10.0.0.20-23",
                               {"10.0.0.20", "10.0.0.21", "10.0.0.22", "10.0.0.23"},
                               ""},
                      ListCase{"wholeRangeAcrossOctets",
                               "10.0.0.254-10.0.1.1",
                               {"10.0.0.254", "10.0.0.255", "10.0.1.0", "10.0.1.1"},
                               ""},
                      ListCase{"mixedSeparatorsOnceEach",
                               "10.0.0.5, 10.0.0.4;10.0.0.5\n10.0.0.3-4",
                               {"10.0.0.5", "10.0.0.4", "10.0.0.3"},
                               ""},
                      ListCase{"empty", "  ", {}, ""},
                      ListCase{"notDotted", "10.0.0.1 10.1", {"10.0.0.1"}, "10.1"},
                      ListCase{"backwards", "10.0.0.9-3", {}, "10.0.0.9-3"},
                      ListCase{"endTooBig", "10.0.0.9-256", {}, "10.0.0.9-256"},
                      ListCase{"tooMany", "10.0.0.0-10.0.8.0", {}, "10.0.0.0-10.0.8.0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TerminalList, CsvFirstColumnWithHeading)
{
    const TerminalList list = ParseTerminalCsv(
        "\"IP\";\"Local\"\r\n10.0.0.7;Caixa 1\r\n\r\n10.0.0.9-10,Caixa 2\r\n10.0.0.7;again\r\n");
    EXPECT_TRUE(list.error.isEmpty());
    EXPECT_EQ(list.addresses, addresses({"10.0.0.7", "10.0.0.9", "10.0.0.10"}));
    EXPECT_EQ(ParseTerminalCsv("10.0.0.7\nCaixa\n").error, "Caixa");
}

// Each group needs a caption and at least one offset. No offset may sit in two groups, inside the
// terminal's own VIpLocal or edMac field, outside kStoredFirst to kStoredLast, or among the
// uninterpreted offsets, so a batch never copies one terminal's address or MAC onto another.
TEST(BatchProfileGroups, NeverTheTerminalsIdentityAndNoOverlap)
{
    const TextField *ip = RecordLayout::text("VIpLocal");
    const TextField *mac = RecordLayout::text("edMac");
    std::set<int> seen;
    for (BatchProfile::Group group : BatchProfile::kGroups) {
        EXPECT_FALSE(BatchProfile::caption(group).isEmpty());
        const QList<int> offsets = BatchProfile::offsets(group);
        EXPECT_FALSE(offsets.isEmpty());
        for (int offset : offsets) {
            // insert reports false in second for an offset already seen, so a failure prints the
            // offset claimed twice.
            EXPECT_TRUE(seen.insert(offset).second) << offset;
            EXPECT_FALSE(offset >= ip->offset && offset < ip->offset + ip->width) << offset;
            EXPECT_FALSE(offset >= mac->offset && offset < mac->offset + mac->width) << offset;
            EXPECT_GE(offset, RecordLayout::kStoredFirst);
            EXPECT_LE(offset, RecordLayout::kStoredLast);
        }
    }
    for (int offset : RecordLayout::uninterpretedOffsets())
        EXPECT_FALSE(seen.contains(offset)) << offset;
}

// Byte i is i in the terminal and 255 - i in the model. As quint8 they never match, since 2i = 255
// has no solution modulo 256, so every byte shows which record apply took it from.
TEST(BatchProfileGroups, ApplyTakesOnlyTheTickedGroups)
{
    ConfigRecord terminal;
    ConfigRecord model;
    for (int i = 0; i < kRecordSize; ++i) {
        terminal.set(i, quint8(i));
        model.set(i, quint8(255 - i));
    }
    using BatchProfile::Group;
    const ConfigRecord out = BatchProfile::apply(terminal, model, {Group::Serial, Group::Password});
    std::set<int> taken;
    for (Group group : {Group::Serial, Group::Password})
        for (int offset : BatchProfile::offsets(group))
            taken.insert(offset);
    for (int i = 0; i < kRecordSize; ++i)
        EXPECT_EQ(out.at(i), taken.contains(i) ? model.at(i) : terminal.at(i)) << i;
    // Unticked, the current password stays. Ticked, the result is the model's kNewPassword text up
    // to its zero: the field's later bytes still hold 255 - i, yet only "abcdef" comes back.
    EXPECT_EQ(BatchProfile::passwordAfter(model, {Group::Serial}, "123456"), "123456");
    model.write(RecordLayout::kNewPassword, QByteArray("abcdef") + '\0');
    EXPECT_EQ(BatchProfile::passwordAfter(model, {Group::Password}, "123456"), "abcdef");
}

// A site of simulated terminals, each on port 23 of its own loopback address.
class BatchSiteTest : public ::testing::Test
{
protected:
    // alteredByte is handed to the simulator. It is -1 for a terminal that stores what it is sent,
    // and an offset for one whose stored record then fails verification.
    struct Terminal
    {
        QByteArray password = "123456";
        int alteredByte = -1;
    };

    // Skips every test of this fixture when port 23 cannot be served. section(0, 2) keeps the
    // first three dotted parts, and the added dot lets addressOf append a host number.
    void SetUp() override
    {
        if (!canListenOnPort23())
            GTEST_SKIP() << "serving port 23 on a loopback address needs root";
        ASSERT_TRUE(records.isValid());
        // The test's own loopback network: 127.a.b.1, 127.a.b.2, ...
        base = testLoopbackAddress().section(QLatin1Char('.'), 0, 2) + QLatin1Char('.');
    }

    QHostAddress addressOf(int number) const
    {
        return QHostAddress(base + QString::number(number));
    }

    // Numbers terminals from 1, continuing after those already added, so sims[k] listens on
    // addressOf(k + 1). The ASSERT leaves only this helper, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void addSite(const QList<Terminal> &terminals)
    {
        for (const Terminal &t : terminals) {
            SimTerminalSettings settings;
            settings.source = addressOf(int(sims.size()) + 1);
            settings.recordDir = records.path();
            settings.configPassword = t.password;
            settings.alteredByte = t.alteredByte;
            auto sim = std::make_unique<SimTerminal>(settings);
            QString error;
            ASSERT_TRUE(sim->enableConfigPort(23, &error)) << error.toStdString();
            sims.push_back(std::move(sim));
        }
    }

    // The model: the built-in configuration with COM 1 at 19200.
    static BatchSettings serialSpeedBatch()
    {
        BatchSettings settings;
        settings.model = DefaultRecord();
        // 4 is the list index the log tests read back for 19200.
        settings.model.set(RecordLayout::list("cbBaud1")->offset, 4);
        settings.groups = {BatchProfile::Group::Serial};
        settings.password = "123456";
        settings.stepTimeoutMs = 3000;
        return settings;
    }

    // Connects before start so that a finish signalled during start is not missed; returns false
    // when nothing has finished within 30 seconds.
    bool run(BatchRunner &runner, const QList<QHostAddress> &terminals,
             const BatchSettings &settings, int parallel = BatchRunner::kDefaultParallel)
    {
        bool done = false;
        QObject::connect(&runner, &BatchRunner::finished, [&done] { done = true; });
        runner.start(terminals, settings, parallel);
        return waitUntil([&done] { return done; }, 30000);
    }

    QTemporaryDir records;
    QString base;
    std::vector<std::unique_ptr<SimTerminal>> sims;
};

TEST_F(BatchSiteTest, SerialSpeedOfFiveTerminalsAndNothingElse)
{
    // With parallel 2, inProgress is sampled on each terminalStarted. Results keep the order of
    // the addresses given, so result k belongs to sims[k].
    ASSERT_NO_FATAL_FAILURE(addSite(QList<Terminal>(5)));
    QList<QByteArray> before;
    QList<QHostAddress> terminals;
    for (const auto &sim : sims) {
        before << sim->recordStore()->record().toBytes();
        terminals << sim->settings().source;
    }
    BatchRunner runner;
    int mostAtOnce = 0;
    QObject::connect(&runner, &BatchRunner::terminalStarted,
                     [&] { mostAtOnce = qMax(mostAtOnce, runner.inProgress()); });
    ASSERT_TRUE(run(runner, terminals, serialSpeedBatch(), 2));
    EXPECT_LE(mostAtOnce, 2);

    const int baud1 = RecordLayout::list("cbBaud1")->offset;
    for (int k = 0; k < 5; ++k) {
        const BatchResult &result = runner.results().at(k);
        EXPECT_EQ(result.outcome, BatchResult::Outcome::Ok) << k << result.text().toStdString();
        EXPECT_EQ(result.address, terminals.at(k).toString());
        // The reported MAC is the twelve bytes from offset 114 of the record as it stood before
        // the write.
        EXPECT_EQ(result.mac, QString::fromLatin1(before.at(k).mid(114, 12)));
        QByteArray expected = before.at(k);
        expected[baud1] = 4;
        EXPECT_EQ(sims.at(k)->recordStore()->record().toBytes(), expected) << k;
    }
}

// Both passes reuse the two simulators. The connections are dropped at the end of each pass
// because their lambdas hold that pass's reboots list by reference.
TEST_F(BatchSiteTest, RebootGoesOnlyToVerifiedTerminalsWhenAsked)
{
    // The second stores one byte wrong: its write is not confirmed, so it is
    // not rebooted into a configuration nobody checked.
    ASSERT_NO_FATAL_FAILURE(addSite({Terminal{}, Terminal{"123456", 60}}));
    for (const bool reboot : {false, true}) {
        QList<int> reboots(int(sims.size()), 0);
        QList<QHostAddress> terminals;
        QList<QMetaObject::Connection> counting;
        for (int k = 0; k < int(sims.size()); ++k) {
            terminals << sims.at(k)->settings().source;
            counting << QObject::connect(sims.at(k)->configPort(),
                                         &ConfigPortListener::rebootRequested,
                                         [&reboots, k] { ++reboots[k]; });
        }
        BatchSettings settings = serialSpeedBatch();
        settings.reboot = reboot;
        BatchRunner runner;
        ASSERT_TRUE(run(runner, terminals, settings));
        EXPECT_EQ(runner.results().at(0).outcome, BatchResult::Outcome::Ok);
        EXPECT_EQ(runner.results().at(1).outcome, BatchResult::Outcome::VerifyMismatch);
        // The reboot request may land after finished, so it is awaited separately, and only when a
        // reboot was asked for.
        ASSERT_TRUE(waitUntil([&] { return !reboot || reboots.at(0) == 1; }, 30000));
        EXPECT_EQ(reboots, QList<int>({reboot ? 1 : 0, 0})) << "reboot " << reboot;
        for (const QMetaObject::Connection &connection : std::as_const(counting))
            QObject::disconnect(connection);
    }
}

// The third terminal stores baud1 wrong, the very byte the batch writes, so differences lists just
// that offset. The fourth address has no listener.
TEST_F(BatchSiteTest, EachTerminalTellsItsOwnOutcome)
{
    const int baud1 = RecordLayout::list("cbBaud1")->offset;
    ASSERT_NO_FATAL_FAILURE(addSite({Terminal{}, Terminal{"654321"}, Terminal{"123456", baud1}}));
    const QByteArray otherBefore = sims.at(1)->recordStore()->record().toBytes();
    // Nothing listens on port 23 of the fourth address.
    const QList<QHostAddress> terminals{addressOf(1), addressOf(2), addressOf(3), addressOf(4)};
    BatchRunner runner;
    ConfigWriteReports reports;
    QList<ConfigWriteCheck> checks;
    QObject::connect(&reports, &ConfigWriteReports::writeChecked,
                     [&checks](const ConfigWriteCheck &check) { checks.append(check); });
    runner.setWriteReports(&reports);
    ASSERT_TRUE(run(runner, terminals, serialSpeedBatch()));

    using Outcome = BatchResult::Outcome;
    const QList<BatchResult> &results = runner.results();
    EXPECT_EQ(results.at(0).outcome, Outcome::Ok);
    EXPECT_EQ(results.at(1).outcome, Outcome::WrongPassword);
    EXPECT_EQ(results.at(1).text(), "Senha incorreta");
    EXPECT_EQ(sims.at(1)->recordStore()->record().toBytes(), otherBefore);
    EXPECT_EQ(results.at(2).outcome, Outcome::VerifyMismatch);
    EXPECT_EQ(results.at(2).differences, QList<int>{baud1});
    EXPECT_EQ(results.at(2).text(), QStringLiteral("Verificação falhou: bytes %1").arg(baud1));
    EXPECT_EQ(results.at(3).outcome, Outcome::Unreachable);
    EXPECT_EQ(results.at(3).text(), "Terminal não localizado");

    // Only the terminals written to are announced: the wrong password and the
    // missing terminal never got a record.
    std::sort(checks.begin(), checks.end(), [](const auto &a, const auto &b) {
        // Reports arrive as jobs end, so sorting by numeric IPv4 address gives a fixed order to
        // index.
        return QHostAddress(a.address).toIPv4Address() < QHostAddress(b.address).toIPv4Address();
    });
    ASSERT_EQ(checks.size(), 2);
    EXPECT_EQ(checks[0].address, addressOf(1).toString());
    EXPECT_EQ(checks[0].result, ConfigWriteCheck::Result::Verified);
    EXPECT_EQ(checks[0].origin, "Lote");
    EXPECT_EQ(checks[1].address, addressOf(3).toString());
    EXPECT_EQ(checks[1].result, ConfigWriteCheck::Result::Mismatch);
    EXPECT_EQ(checks[1].fields, QStringList{"cbBaud1"});
}

// A terminal that takes the connection and never answers ends its job at the
// step's time-out; a cancel lets the terminal in progress end and starts no other.
TEST_F(BatchSiteTest, SilentTerminalTimesOutAndCancelStopsTheRest)
{
    // Only addressOf(1) listens, and it never answers; nothing listens at 2 or 3. With parallel 1
    // and a cancel on the first terminalStarted, job one runs to its 300 ms step time-out and the
    // other two end Cancelled without being tried.
    ScriptedTerminal silent(addressOf(1).toString());
    ASSERT_TRUE(silent.listening());
    BatchSettings settings = serialSpeedBatch();
    settings.stepTimeoutMs = 300;
    BatchRunner runner;
    QObject::connect(&runner, &BatchRunner::terminalStarted, [&runner] { runner.cancel(); });
    int finishedCount = 0;
    QObject::connect(&runner, &BatchRunner::finished, [&finishedCount] { ++finishedCount; });
    ASSERT_TRUE(run(runner, {addressOf(1), addressOf(2), addressOf(3)}, settings, 1));
    EXPECT_EQ(runner.results().at(0).outcome, BatchResult::Outcome::NotAnswering);
    EXPECT_EQ(runner.results().at(0).text(), QStringLiteral("Terminal não respondendo (status)"));
    EXPECT_EQ(runner.results().at(1).outcome, BatchResult::Outcome::Cancelled);
    EXPECT_EQ(runner.results().at(2).outcome, BatchResult::Outcome::Cancelled);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_FALSE(runner.running());
}
