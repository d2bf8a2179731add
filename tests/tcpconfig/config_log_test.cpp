// The configuration log: the entry's sixteen lines, appending to logcfg.txt,
// its failures, and the menu that opens it.

#include "config_window_fixture.h"
#include "platform/cp1252.h"
#include "tcpconfig/config_log.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>

namespace {

// Every control an entry reads, with a text of its own.
ConfigLog::Form fullForm()
{
    ConfigLog::Form form;
    // Keys are control object names and values are the text each control shows. List selections
    // are given as text the same way, so removing a key acts like a list with no selection. Some
    // values carry accented letters so that the encoding of the written file can be checked.
    form.texts = {{"edMac", "00A1B2C3D4E5"},
                  {"VIpLocal", "192.168.0.100"},
                  {"VPortaLocal", "1001"},
                  {"VIpRemoto", "192.168.0.1"},
                  {"VPortaRemota", "0023"},
                  {"VGateway", "0.0.0.0"},
                  {"VSubnet", "255.255.255.0"},
                  {"VLogin", "meu login"},
                  {"VPassword", "xelta rumbo"},
                  {"VCNPJ", "0000000000000000"},
                  {"cbVelocidade", QStringLiteral("Automático")},
                  {"cbHFDuplex", "Half Duplex"},
                  {"edTimeOutR", "2000"},
                  {"edRetries", "05"},
                  {"edConTelNet", "quorvel"},
                  {"cbTeclaDel", "Chr(27)"},
                  {"cbTeclaBackspace", "Chr(08)"},
                  {"cbImpDefault", "Paralela"},
                  {"cbAcionamento", "Nenhuma"},
                  {"cbTeclado", "16 Teclas"},
                  {"cbVLCM", QStringLiteral("Não")},
                  {"cbPolaridade", "Subida"},
                  {"edDelay", "20"},
                  {"edTimeout0", "000"},
                  {"cbBaud0", "9600"},
                  {"cbParidade0", "Sem"},
                  {"cbBits0", "8"},
                  {"cbStop0", "1"},
                  {"cbHand0", "Nenhum"},
                  {"cbFlag0", QStringLiteral("Não")},
                  {"edTimeout1", "250"},
                  {"cbBaud1", "115200"},
                  {"cbParidade1", QStringLiteral("Ímpar")},
                  {"cbBits1", "7"},
                  {"cbStop1", "2"},
                  {"cbHand1", "Cts/ Rts"},
                  {"cbFlag1", "Sim"}};
    return form;
}

// The entry header shows this time as day/month/two-digit year and hours:minutes with the seconds
// dropped, as the expected first line shows.
const QDateTime kPressed(QDate(2025, 3, 7), QTime(14, 5, 59));

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unopenable file reads as empty, so a failing check compares contents instead of
    // stopping on an open error.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// With these four options checked, the entry has 16 lines: a header with the date, fourteen lines
// of labelled values and a closing run of 77 '='. The labels lose their accents but the values
// keep them. The radio line reads NAO and Com0 reads OFF because cbInterface2G and cbCom0 are
// unchecked.
TEST(ConfigLogEntry, SixteenLinesFromWhatTheControlsShow)
{
    ConfigLog::Form form = fullForm();
    form.checked = {"rbSystem", "HabTelNet", "cbCom1", "cbConexaoTCP"};
    const std::optional<QStringList> entry = ConfigLog::entry(form, kPressed);
    ASSERT_TRUE(entry.has_value());
    const QStringList expected{
        "==========07/03/25 - 14:05==========",
        "Configuracao MAC: 00A1B2C3D4E5",
        "IP Local:192.168.0.100 Porta Local:1001 IP Remoto:192.168.0.1 Porta Remota:0023",
        "Conexao TCP: System Gateway:0.0.0.0 Mascara de Rede:255.255.255.0",
        "Login:meu login Password:xelta rumbo CNPJ:0000000000000000",
        QStringLiteral("Velocidade: Automático Half/Full Duplex:Half Duplex"),
        "Timeout:2000 Retries:05",
        "Protocolo: Telnet Conexao Telnet:quorvel",
        "DEL:Chr(27) BackSpace:Chr(08) Imp Default:Paralela",
        QStringLiteral("Acionamento:Nenhuma Teclado:16 Teclas LCM:Não Polaridade AT:Subida"),
        "Interf. 2.4GHz:NAO  Boot Delay: 20",
        "Com0: OFF Timeout: 000",
        QStringLiteral("Baud:9600 Paridade:Sem Bits:8 Stop:1 HandShake:Nenhum Flag:Não"),
        "Com1: ON Timeout: 250",
        QStringLiteral("Baud:115200 Paridade:Ímpar Bits:7 Stop:2 HandShake:Cts/ Rts Flag:Sim"),
        QString(77, QLatin1Char('='))};
    EXPECT_EQ(*entry, expected);
}

// One option case: the controls to check on top of fullForm, which entry line to look at, and the
// text that line must have.
struct LineCase
{
    const char *name;
    QStringList checked;
    int line; // 1-based, as the log is read
    QString expected;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfigLogOptionLines : public ::testing::TestWithParam<LineCase>
{
};

// fullForm checks nothing, so the checked set of each case is exactly what is on.
TEST_P(ConfigLogOptionLines, NameTheCheckedOption)
{
    ConfigLog::Form form = fullForm();
    for (const QString &name : GetParam().checked)
        form.checked.insert(name);
    const std::optional<QStringList> entry = ConfigLog::entry(form, kPressed);
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->at(GetParam().line - 1), GetParam().expected);
}

// When no mode radio is checked, the TCP line loses its whole "Conexao TCP: ..." prefix. When no
// protocol is checked, "Protocolo: ..." is dropped the same way. Both lines keep the rest of their
// text.
INSTANTIATE_TEST_SUITE_P(
    Options, ConfigLogOptionLines,
    ::testing::Values(
        LineCase{"client",
                 {"rbClient"},
                 4,
                 "Conexao TCP: Cliente Gateway:0.0.0.0 Mascara de Rede:255.255.255.0"},
        LineCase{"server",
                 {"rbServer"},
                 4,
                 "Conexao TCP: Servidor Gateway:0.0.0.0 Mascara de Rede:255.255.255.0"},
        LineCase{"noMode", {}, 4, "Gateway:0.0.0.0 Mascara de Rede:255.255.255.0"},
        LineCase{"quorvel", {"HabQuorvel"}, 8, "Protocolo: Quorvel Conexao Telnet:quorvel"},
        LineCase{"vt100", {"HabVT100"}, 8, "Protocolo: VT-100 Conexao Telnet:quorvel"},
        LineCase{"noProtocol", {}, 8, "Conexao Telnet:quorvel"},
        LineCase{"radio", {"cbInterface2G"}, 11, "Interf. 2.4GHz:SIM  Boot Delay: 20"},
        LineCase{"com0", {"cbCom0"}, 12, "Com0: ON Timeout: 000"},
        LineCase{"com1Off", {}, 14, "Com1: OFF Timeout: 250"}),
    [](const auto &info) { return std::string(info.param.name); });

// Removing the text of a single list makes entry() return no value at all, not a partial entry.
TEST(ConfigLogEntry, AListWithoutSelectionGivesNoEntry)
{
    ConfigLog::Form form = fullForm();
    form.texts.remove("cbHand1");
    EXPECT_FALSE(ConfigLog::entry(form, kPressed).has_value());
}

// Before each test the fixture clock is set to kPressed, so the entry headers can be predicted.
// logPath names the lower-case log inside the program folder.
class ConfigLogWindowTest : public ConfigWindowTest
{
protected:
    ConfigLogWindowTest() { clock.set(kPressed); }

    QString logPath() const { return programFolder() + "logcfg.txt"; }
};

// Two presses give 2 × 16 = 32 lines, each ending in CR LF, the last included. The second header
// is one minute later because the clock was advanced by 60000 ms. Accented text is written as
// CP-1252 bytes, and checking cbInterface2G between the presses changes only the second entry.
TEST_F(ConfigLogWindowTest, TwoPressesAppendTwoCompleteEntries)
{
    click("BtDefault");
    window->WriteConfigLog();
    EXPECT_EQ(status(), QStringLiteral("Log de configuração gerado com sucesso!"));
    findNamed<QCheckBox>(window.data(), "cbInterface2G")->setChecked(true);
    clock.advance(60 * 1000);
    window->WriteConfigLog();

    const QByteArray log = readFile(logPath());
    QList<QByteArray> lines = log.split('\n');
    // Splitting on LF leaves an empty last item exactly when the file ends with LF.
    ASSERT_EQ(lines.takeLast(), "") << "the last line ends too";
    ASSERT_EQ(lines.size(), 32);
    for (const QByteArray &line : lines)
        EXPECT_TRUE(line.endsWith('\r')) << line.toStdString();
    EXPECT_EQ(lines.at(0), "==========07/03/25 - 14:05==========\r");
    EXPECT_EQ(lines.at(16), "==========07/03/25 - 14:06==========\r");
    EXPECT_EQ(lines.at(5), Cp1252::fromUnicode(QStringLiteral(
                               "Velocidade: Automático Half/Full Duplex:Half Duplex\r")));
    EXPECT_EQ(lines.at(10), "Interf. 2.4GHz:NAO  Boot Delay: 20\r");
    EXPECT_EQ(lines.at(26), "Interf. 2.4GHz:SIM  Boot Delay: 20\r");
    EXPECT_EQ(lines.at(15), QByteArray(77, '=') + '\r');
    EXPECT_EQ(lines.at(31), QByteArray(77, '=') + '\r');
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// An existing LOGCFG.TXT is appended to and no logcfg.txt is created, so the file name is matched
// without regard to case. Its 17 LFs are the old line plus one 16-line entry. Log1 then asks the
// desktop to open that same file.
TEST_F(ConfigLogWindowTest, ALogKeptUnderAnotherCaseIsAppendedAndOpened)
{
    const QString kept = programFolder() + "LOGCFG.TXT";
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("older entry\r\n");
    }
    click("BtDefault");
    window->WriteConfigLog();
    EXPECT_FALSE(QFile::exists(logPath()));
    EXPECT_TRUE(readFile(kept).startsWith("older entry\r\n=========="));
    EXPECT_EQ(readFile(kept).count('\n'), 17);

    findNamed<QAction>(window.data(), "Log1")->trigger();
    EXPECT_EQ(desktop.calls, (QList<DesktopCall>{{DesktopCall::Kind::OpenFile, kept}}));
}

// With no log file, Log1 makes no desktop call and shows one warning instead.
TEST_F(ConfigLogWindowTest, LogConfigWithoutALogWarns)
{
    findNamed<QAction>(window.data(), "Log1")->trigger();
    EXPECT_TRUE(desktop.calls.isEmpty());
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().caption, "Aviso");
    EXPECT_EQ(prompts.shown.first().text, QStringLiteral("Arquivo LogCfg.txt não localizado!"));
}

// Both failures show an error prompt that ends with the program folder, and both leave the status
// at Desconectado. A new window's lists have no selection, so no entry is made and no file
// appears. Later, BtDefault fills the form, but a directory named logcfg.txt cannot be opened for
// writing.
TEST_F(ConfigLogWindowTest, FailuresShowTheFolderAndLeaveTheStatusLine)
{
    const QString error = QStringLiteral("Erro ao escrever no arquivo de configuração em:\r");

    // A list with nothing selected: the form is as a new window shows it.
    window->WriteConfigLog();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().caption, "Erro");
    EXPECT_EQ(prompts.shown.first().text, error + programFolder());
    EXPECT_EQ(prompts.shown.first().icon, Prompts::Icon::Error);
    EXPECT_FALSE(QFile::exists(logPath())) << "no partial entry is left";
    EXPECT_EQ(status(), "Desconectado");

    // A log that cannot be opened for writing.
    ASSERT_TRUE(QDir(programFolder()).mkdir("logcfg.txt"));
    click("BtDefault");
    window->WriteConfigLog();
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.last().text, error + programFolder());
    EXPECT_EQ(status(), "Desconectado");
}
