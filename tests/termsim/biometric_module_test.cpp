#include "biometric_module.h"
#include "peripherals/biometric_decoder.h"
#include "peripherals/finger_image.h"
#include "peripherals/fmr_template.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

const QByteArray kImageStart = "FINGER_init01:";
const QByteArray kImageStop = "FINGER_stop01.";

QByteArray command(quint8 code)
{
    return QByteArray(1, char(code)) + QByteArray(1, '\0');
}

TEST(BiometricModule, AnswersReaderCommands)
{
    BiometricModule module;
    EXPECT_EQ(module.write(command(BiometricModule::kHabilita)), QByteArray("BIO:SD"));
    EXPECT_EQ(module.write(command(BiometricModule::kReset)), QByteArray("BIO:SD"));
    EXPECT_TRUE(module.write(command(BiometricModule::kLer)).startsWith(kImageStart));
    EXPECT_EQ(module.write(command(BiometricModule::kDesabilita)), QByteArray());
    EXPECT_FALSE(module.enabled());
    EXPECT_EQ(module.write(command(BiometricModule::kLer)), QByteArray("BIO:NA"));
    EXPECT_EQ(module.write(QByteArray("\x00\x55", 2)), QByteArray());
    // Two commands in one write are both answered, in order.
    EXPECT_EQ(module.write(command(BiometricModule::kHabilita) + command(BiometricModule::kReset)),
              QByteArray("BIO:SDBIO:SD"));
}

TEST(BiometricModule, ImageStreamDrawsTheModulesPicture)
{
    const QByteArray stream = BiometricModule::imageStream();
    ASSERT_TRUE(stream.startsWith(kImageStart));
    ASSERT_TRUE(stream.endsWith(kImageStop));
    const QByteArray rows =
        stream.mid(kImageStart.size(), stream.size() - kImageStart.size() - kImageStop.size());
    ASSERT_EQ(rows.size(), 200 * 158);

    // The product's drawing puts picture pixel x at image column x + 1.
    QImage image = FingerImage::blank();
    ASSERT_EQ(FingerImage::draw(image, rows), 200);
    for (const QPoint p : {QPoint(0, 0), QPoint(75, 100), QPoint(151, 199), QPoint(30, 170)}) {
        const int expected = 255 - BiometricModule::grey(p.x(), p.y());
        EXPECT_EQ(qRed(image.pixel(p.x() + 1, p.y())), expected) << p.x() << "," << p.y();
    }
}

TEST(BiometricModule, TemplateIsAMinutiaeRecordTheProductLists)
{
    const QByteArray message = BiometricModule::templateMessage(3);
    const BiometricDecoder::Result r = BiometricDecoder::decode(message);
    ASSERT_TRUE(r.fingerprintTemplate.has_value());
    EXPECT_EQ(r.fingerprintTemplate->size(), 28 + 3 * 6);
    EXPECT_EQ(FmrTemplate::minutiaeTable(*r.fingerprintTemplate).count(QStringLiteral("\r\n")), 4);
}

struct ScriptCase
{
    const char *name;
    QByteArray argument;
    std::optional<QByteArray> bytes; // nothing: the argument is refused
};

void PrintTo(const ScriptCase &c, std::ostream *os)
{
    *os << c.name;
}

class BioScriptTest : public ::testing::TestWithParam<ScriptCase>
{
};

TEST_P(BioScriptTest, MakesTheMessage)
{
    QString error;
    const auto bytes = BiometricModule::scriptMessage(GetParam().argument, &error);
    EXPECT_EQ(bytes, GetParam().bytes);
    EXPECT_EQ(error.isEmpty(), GetParam().bytes.has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, BioScriptTest,
    ::testing::Values(ScriptCase{"finger", "finger", QByteArray("#F_OK\r")},
                      ScriptCase{"keyEnter", "key <13>", QByteArray("TEC:\r")},
                      ScriptCase{"keyDigits", "key 12", QByteArray("TEC:12")},
                      ScriptCase{"card1", "card 1 12345", QByteArray("CP1:12345\x03")},
                      ScriptCase{"card2", "card 2 A B", QByteArray("CP2:A B\x03")},
                      ScriptCase{"inputs", "inputs 0101", QByteArray("EDS:0101")},
                      ScriptCase{"readerNa", "reader NA", QByteArray("BIO:NA")},
                      ScriptCase{"templateZero", "template 0", BiometricModule::templateMessage(0)},
                      ScriptCase{"unknown", "wave", std::nullopt},
                      ScriptCase{"cardReader3", "card 3 x", std::nullopt},
                      ScriptCase{"inputsShort", "inputs 01", std::nullopt},
                      ScriptCase{"templateTooMany", "template 256", std::nullopt},
                      ScriptCase{"keyBadGroup", "key <x>", std::nullopt},
                      ScriptCase{"nothing", "", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

#include "script.h"

namespace {

TEST(BioScriptLine, SendsTheMessageOrNamesTheBadLine)
{
    const ParsedLine good = parseScriptLine("bio card 2 99<13>", 3, 1);
    ASSERT_TRUE(good.command.has_value());
    EXPECT_EQ(good.command->kind, ScriptCommand::Kind::Bio);
    EXPECT_EQ(good.command->bytes, QByteArray("CP2:99\r\x03"));
    const ParsedLine bad = parseScriptLine("bio inputs 2", 7, 1);
    EXPECT_FALSE(bad.command.has_value());
    EXPECT_TRUE(bad.error.startsWith(QStringLiteral("line 7: bio"))) << bad.error.toStdString();
}

} // namespace
