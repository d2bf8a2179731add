/*
 * LabNetwork drives the lab script through runScript with its up, addr, exec and down verbs, under
 * a name unique to the process. ScopedNetworkNamespace and runInNamespace move a single thread
 * into a namespace and back with setns. SharedLabScripts copies the scripts into a temporary
 * folder that every user can open.
 */
#include "harness/lab_network.h"

#include "harness/program_run.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <thread>
#include <unistd.h>

namespace {

// Each script call is cut off after a minute.
constexpr int kScriptTimeoutMs = 60000;

// Counts the labs built in this process, so that two labs alive at the same time get different
// names.
QAtomicInt g_labCount;

} // namespace

QString LabNetwork::unavailableReason(const QString &script)
{
    // Checked in this order, so the first unmet need is the one reported.
    if (::geteuid() != 0)
        return QStringLiteral("needs root to build network namespaces");
    if (!QFileInfo(script).isExecutable())
        return QStringLiteral("lab script %1 is missing").arg(script);
    if (runProgram(QStringLiteral("ip"), {QStringLiteral("netns"), QStringLiteral("list")})
            .exitCode != 0)
        return QStringLiteral("`ip netns` is not available");
    return {};
}

// The name combines the pid and the counter: the third lab of process 4242 is vl4242x2.
LabNetwork::LabNetwork(const QString &script, int terminals, const QStringList &macs)
    : m_script(script),
      m_name(QStringLiteral("vl%1x%2").arg(::getpid()).arg(g_labCount.fetchAndAddRelaxed(1)))
{
    QStringList arguments{QStringLiteral("up"), m_name, QString::number(terminals)};
    arguments += macs;
    const ScriptResult result = runScript(arguments);
    // When stderr is empty and the runner reports no problem, only the exit code is given.
    if (result.exitCode != 0)
        m_error = result.error.isEmpty()
                      ? QStringLiteral("lab.sh up failed with %1").arg(result.exitCode)
                      : result.error;
}

LabNetwork::~LabNetwork()
{
    // Runs whether or not up succeeded, so a half-built lab is still torn down; the result is not
    // checked.
    runScript({QStringLiteral("down"), m_name});
}

QString LabNetwork::namespaceOf(const QString &node) const
{
    return m_name + QLatin1Char('-') + node;
}

QString LabNetwork::address(const QString &node) const
{
    return QString::fromLatin1(runScript({QStringLiteral("addr"), m_name, node}).output).trimmed();
}

QByteArray LabNetwork::exec(const QString &node, const QStringList &command, int *exitCode) const
{
    const ScriptResult result =
        runScript(QStringList{QStringLiteral("exec"), m_name, node} + command);
    if (exitCode != nullptr)
        *exitCode = result.exitCode;
    return result.exitCode == 0 ? result.output : QByteArray();
}

LabNetwork::ScriptResult LabNetwork::runScript(const QStringList &arguments) const
{
    ProgramOptions options;
    options.timeoutMs = kScriptTimeoutMs;
    const ProgramRun run = runProgram(m_script, arguments, options);
    const QString error = QString::fromLocal8Bit(run.err).trimmed();
    // Trimmed standard error comes first; the runner's own problem text is used only when stderr
    // is empty.
    return {run.exitCode, run.out, error.isEmpty() ? run.problem : error};
}

ScopedNetworkNamespace::ScopedNetworkNamespace(const QString &name)
{
    // The thread's current namespace is opened first so that the destructor can return to it.
    m_original = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
    const QByteArray path = QByteArrayLiteral("/run/netns/") + name.toLocal8Bit();
    const int target = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_original < 0 || target < 0) {
        m_error = QStringLiteral("cannot open %1: %2")
                      .arg(QString::fromLocal8Bit(path), qt_error_string(errno));
    } else if (::setns(target, CLONE_NEWNET) != 0) {
        m_error = QStringLiteral("setns %1: %2").arg(name, qt_error_string(errno));
    } else {
        m_entered = true;
    }
    // The target descriptor is no longer needed once setns has run, and the thread stays in the
    // namespace it joined.
    if (target >= 0)
        ::close(target);
}

ScopedNetworkNamespace::~ScopedNetworkNamespace()
{
    if (m_entered && ::setns(m_original, CLONE_NEWNET) != 0)
        std::abort(); // a thread left in a lab namespace would poison later tests
    if (m_original >= 0)
        ::close(m_original);
}

bool runInNamespace(const QString &name, const std::function<void()> &work, QString *error)
{
    bool entered = false;
    QString failure;
    // The namespace switch happens only on this throwaway thread; the destructor of inside moves
    // it back before the thread ends.
    std::thread worker([&] {
        const ScopedNetworkNamespace inside(name);
        entered = inside.entered();
        failure = inside.error();
        if (entered)
            work();
    });
    // entered and failure are captured by reference and read only after the join.
    worker.join();
    if (error != nullptr)
        *error = failure;
    return entered;
}

SharedLabScripts::SharedLabScripts(const QString &labFolder)
{
    // The owner may read, write and run; group and others may read and run (mode 0755).
    constexpr QFileDevice::Permissions kEveryone = QFileDevice::ReadOwner |
                                                   QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                   QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther;
    if (!m_dir.isValid() || !QFile::setPermissions(m_dir.path(), kEveryone))
        return;
    const QStringList scripts = QDir(labFolder).entryList({QStringLiteral("*.sh")}, QDir::Files);
    // An empty folder counts as a failure. The && stops copying after the first failed copy or
    // permission change, and m_copied stays false.
    m_copied = !scripts.isEmpty();
    for (const QString &script : scripts) {
        const QString copy = m_dir.filePath(script);
        m_copied = m_copied && QFile::copy(QDir(labFolder).filePath(script), copy) &&
                   QFile::setPermissions(copy, kEveryone);
    }
}

QString SharedLabScripts::path(const QString &script) const
{
    return m_copied ? m_dir.filePath(script) : QString();
}
