#pragma once
// A lab of network namespaces (tools/lab/lab.sh) for tests that need real ARP
// and ICMP: built in the constructor, always removed in the destructor, with
// ways to run a command or our own code inside one of its nodes.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

class LabNetwork
{
public:
    // Empty when a lab can be built here; otherwise why not (not root, no
    // `ip netns`), for GTEST_SKIP.
    static QString unavailableReason(const QString &script);

    // Builds a lab of `terminals` terminals with the given MACs (defaults for
    // the rest) under a name unique to this process.
    LabNetwork(const QString &script, int terminals, const QStringList &macs = {});
    ~LabNetwork();
    LabNetwork(const LabNetwork &) = delete;
    LabNetwork &operator=(const LabNetwork &) = delete;

    // Empty when the lab was built; otherwise the script's complaint.
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QString name() const { return m_name; }
    // "pc", "br", "t1", ...
    [[nodiscard]] QString namespaceOf(const QString &node) const;
    [[nodiscard]] QString address(const QString &node) const;
    // Runs a command in a node; its standard output, or an empty array when it
    // failed (exit code in *exitCode when given).
    QByteArray exec(const QString &node, const QStringList &command, int *exitCode = nullptr) const;

    // An address of the lab subnet that no node holds.
    static QString unusedAddress() { return QStringLiteral("10.231.0.250"); }

private:
    struct ScriptResult
    {
        int exitCode = -1;
        QByteArray output;
        QString error;
    };
    ScriptResult runScript(const QStringList &arguments) const;

    QString m_script;
    QString m_name;
    QString m_error;
};

// Moves the calling thread into a named network namespace (/run/netns/NAME)
// and back to where it was on destruction. Sockets, getifaddrs() and
// /proc/thread-self/net/... then see that namespace.
class ScopedNetworkNamespace
{
public:
    explicit ScopedNetworkNamespace(const QString &name);
    ~ScopedNetworkNamespace();
    ScopedNetworkNamespace(const ScopedNetworkNamespace &) = delete;
    ScopedNetworkNamespace &operator=(const ScopedNetworkNamespace &) = delete;

    [[nodiscard]] bool entered() const { return m_entered; }
    [[nodiscard]] QString error() const { return m_error; }

private:
    int m_original = -1;
    bool m_entered = false;
    QString m_error;
};

// Runs work on a fresh thread inside the named namespace and waits for it; the
// caller's thread never changes namespace. False (with *error) when the
// namespace could not be entered.
bool runInNamespace(const QString &name, const std::function<void()> &work,
                    QString *error = nullptr);

// A copy of the lab's scripts that any user may read and run, for the checks
// that drop root: the checkout itself may sit in a private folder (mode 0700,
// as `mktemp -d` makes it) that the dropped user cannot enter.
class SharedLabScripts
{
public:
    // Copies every script of labFolder.
    explicit SharedLabScripts(const QString &labFolder);
    // The copy of script ("lab.sh"); empty when it could not be made.
    [[nodiscard]] QString path(const QString &script) const;

private:
    QTemporaryDir m_dir;
    bool m_copied = false;
};

#ifdef VARNELO_SOURCE_DIR
inline QString labScript()
{
    return QStringLiteral(VARNELO_SOURCE_DIR "/tools/lab/lab.sh");
}

// Skips the current test, saying why, when no lab can be built here.
#define SKIP_WITHOUT_LAB()                                                                         \
    if (const QString why = LabNetwork::unavailableReason(labScript()); !why.isEmpty())            \
    GTEST_SKIP() << "lab network: " << why.toStdString()
#endif
