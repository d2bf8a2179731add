#pragma once
// The maker's MAC ranges: five prefixes of upper-case hex digits (three 36-bit
// blocks of nine digits, then two 24-bit OUIs of six), searched in this order.

#include <QString>
#include <QStringList>
#include <optional>

class IniProfile;

class VendorPrefixes
{
public:
    static constexpr int kCount = 5;

    // The built-in ranges: locally administered blocks, so that no real maker is
    // implied until the technician enters the real ones.
    VendorPrefixes();

    // "A,B,C,D,E": five comma-separated prefixes of the lengths 9, 9, 9, 6, 6
    // (blanks around each are ignored, lower case is accepted); anything else
    // gives nothing.
    [[nodiscard]] static std::optional<VendorPrefixes> parse(const QString &text);
    // The optional key "PrefixosMAC" of section "Config" when present and
    // well-formed, else the built-in ranges. Nothing is written.
    [[nodiscard]] static VendorPrefixes fromSettings(const IniProfile &settings);

    [[nodiscard]] const QStringList &list() const { return m_list; }
    // The six-digit prefix offered where a terminal's MAC is unknown.
    [[nodiscard]] const QString &fourth() const { return m_list.at(3); }

    // Index of the first prefix found anywhere in the MAC (12 upper-case digits,
    // no separators), or -1.
    [[nodiscard]] int indexContainedIn(const QString &mac) const;
    [[nodiscard]] bool containedIn(const QString &mac) const { return indexContainedIn(mac) >= 0; }
    // Index of the first prefix the text begins with, or -1.
    [[nodiscard]] int indexStarting(const QString &text) const;

    friend bool operator==(const VendorPrefixes &, const VendorPrefixes &) = default;

private:
    explicit VendorPrefixes(QStringList list) : m_list(std::move(list)) {}
    QStringList m_list;
};
