// The checks the UDP window makes before sending a network configuration.

#include "netconfig/udp_fields_check.h"
#include "network/vendor_prefixes.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A terminal of the built-in ranges on the host's network, no gateway.
NetConfigFields good()
{
    // Every field is valid, so each case below fails only on what it changes. The empty strings
    // are accepted, as the allGood case shows.
    return {"02B4E6123456",
            "192.168.0.50",
            "1001",
            "192.168.0.10",
            "1001",
            "255.255.255.0",
            "0.0.0.0",
            "",
            ""};
}

struct FieldCase
{
    const char *name;
    std::function<void(NetConfigFields &)> change;
    const char *problem;
};

void PrintTo(const FieldCase &c, std::ostream *os)
{
    *os << c.name;
}

class ValidateUdpFieldsTable : public ::testing::TestWithParam<FieldCase>
{
};

// ValidateUdpFields returns an empty string when nothing is wrong; otherwise it returns the
// message for the first problem in its order of checks.
TEST_P(ValidateUdpFieldsTable, ReportsTheFirstProblem)
{
    NetConfigFields f = good();
    // change edits its own copy, so cases never affect one another.
    GetParam().change(f);
    EXPECT_EQ(ValidateUdpFields(f, VendorPrefixes()), QString::fromUtf8(GetParam().problem));
}

// The double space is part of the message and must match exactly.
const char *const kAllFields = "Todos  os campos devem estar preenchidos!";

INSTANTIATE_TEST_SUITE_P(
    Fields, ValidateUdpFieldsTable,
    ::testing::Values(
        FieldCase{"allGood", [](NetConfigFields &) {}, ""},
        FieldCase{"wifiFieldsMayStayEmpty", [](NetConfigFields &f) { f.ssid = f.password = ""; },
                  ""},
        FieldCase{"prefixInTheMiddle", [](NetConfigFields &f) { f.mac = "0102B4E61234"; }, ""},
        FieldCase{"nineDigitPrefix", [](NetConfigFields &f) { f.mac = "02A0C1D2E123"; }, ""},
        FieldCase{"emptyMac", [](NetConfigFields &f) { f.mac.clear(); }, kAllFields},
        FieldCase{"emptyIpLocal", [](NetConfigFields &f) { f.ipLocal.clear(); }, kAllFields},
        FieldCase{"emptyPortLocal", [](NetConfigFields &f) { f.portLocal.clear(); }, kAllFields},
        FieldCase{"emptyPortRemote", [](NetConfigFields &f) { f.portRemote.clear(); }, kAllFields},
        FieldCase{"emptyMask", [](NetConfigFields &f) { f.mask.clear(); }, kAllFields},
        FieldCase{"shortMac", [](NetConfigFields &f) { f.mac = "02B4E61234"; },
                  "MAC Address não contem 12 digitos."},
        FieldCase{"foreignMac", [](NetConfigFields &f) { f.mac = "001122334455"; },
                  "Verifique endereço MAC Address."},
        FieldCase{"ipLocalTrailingDot", [](NetConfigFields &f) { f.ipLocal = "192.168.0.5."; },
                  "Verifique endereço IP Local."},
        FieldCase{"ipLocalDoubleDot", [](NetConfigFields &f) { f.ipLocal = "192.168..5"; },
                  "Verifique endereço IP Local."},
        FieldCase{"emptyRemoteCombo", [](NetConfigFields &f) { f.ipRemote.clear(); },
                  "Verifique endereço IP Remoto."},
        FieldCase{"badMask", [](NetConfigFields &f) { f.mask = "255.255.255"; },
                  "Verifique mascara de rede."},
        FieldCase{"emptyGatewayCombo", [](NetConfigFields &f) { f.gateway.clear(); },
                  "Verifique Gateway."},
        FieldCase{"firstProblemWins",
                  [](NetConfigFields &f) {
                      // A short MAC and an empty gateway at once: the MAC message wins, so the MAC
                      // is checked before the gateway.
                      f.mac = "02B4E6";
                      f.gateway.clear();
                  },
                  "MAC Address não contem 12 digitos."}),
    [](const auto &info) { return std::string(info.param.name); });

struct FamilyCase
{
    const char *name;
    const char *ipLocal;
    const char *ipRemote;
    const char *gateway;
    const char *warning;
    const char *gatewayAfter;
};

void PrintTo(const FamilyCase &c, std::ostream *os)
{
    *os << c.name;
}

class CheckAddressFamiliesTable : public ::testing::TestWithParam<FamilyCase>
{
};

// CheckAddressFamilies returns a warning or an empty string, and it may rewrite the gateway in the
// fields passed to it, so the gateway is checked afterwards too.
TEST_P(CheckAddressFamiliesTable, WarnsAndDropsAGatewayOnTheHostsNetwork)
{
    const FamilyCase &c = GetParam();
    NetConfigFields f = good();
    f.ipLocal = c.ipLocal;
    f.ipRemote = c.ipRemote;
    f.gateway = c.gateway;
    EXPECT_EQ(CheckAddressFamilies(f), QString::fromUtf8(c.warning));
    EXPECT_EQ(f.gateway, QString::fromLatin1(c.gatewayAfter));
}

INSTANTIATE_TEST_SUITE_P(
    Networks, CheckAddressFamiliesTable,
    ::testing::Values(
        FamilyCase{"noGatewaySameNetwork", "192.168.0.50", "192.168.0.10", "0.0.0.0", "",
                   "0.0.0.0"},
        FamilyCase{"noGatewayOtherNetwork", "10.0.0.50", "192.168.0.10", "0.0.0.0",
                   "IP Local e IP Remoto não estão na mesma família.", "0.0.0.0"},
        FamilyCase{"gatewayOnHostsNetworkIsDropped", "192.168.0.50", "192.168.0.10", "192.168.0.1",
                   "", "0.0.0.0"},
        FamilyCase{"routedThroughGateway", "10.0.0.50", "192.168.0.10", "10.0.0.1", "", "10.0.0.1"},
        FamilyCase{"gatewayOffTerminalsNetwork", "10.0.0.50", "192.168.0.10", "172.16.0.1",
                   "IP Local e Gateway não estão na mesma família.", "172.16.0.1"},
        FamilyCase{"bothWarnedAndDropped", "192.168.0.50", "192.168.0.10", "172.16.0.1",
                   "IP Local e Gateway não estão na mesma família.", "0.0.0.0"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
