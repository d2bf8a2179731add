#pragma once
// The product's main window running inside a lab's pc namespace on the PC's
// real facilities (ICMP echo, ARP listing, addresses, clock), with only its
// dialogs faked, for end-to-end tests against terminals in the lab.
//
// Header-only: it needs the application library, which only the end-to-end
// tests link.

#include "app/tfm_varnelo.h"
#include "core/varnelo_core.h"
#include "harness/fake_prompts.h"
#include "harness/lab_network.h"
#include "harness/test_folders.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

class LabProduct
{
public:
    // Moves the calling thread into the namespace for the object's lifetime:
    // every socket the window opens and every table it reads is the PC's.
    explicit LabProduct(const QString &pcNamespace) : m_pc(pcNamespace) {}
    LabProduct(const LabProduct &) = delete;
    LabProduct &operator=(const LabProduct &) = delete;

    // Empty when the window can be built; otherwise why not (a failure).
    [[nodiscard]] QString error() const
    {
        if (!m_pc.entered())
            return m_pc.error();
        return m_dirs.valid() ? QString() : QStringLiteral("no temporary folders");
    }
    // Empty when real ICMP echoes can be sent here; otherwise why not (a skip).
    [[nodiscard]] QString echoUnavailable() { return icmp().unavailableReason(); }

    // Builds the window with the settings file's [Config] lines (key=value,
    // each ending CR LF), shown, not yet listening; null when the settings
    // file cannot be written.
    TfmVarnelo *start(const QByteArray &settings)
    {
        if (!m_dirs.writeConfig(settings))
            return nullptr;
        const Platform platform{&m_prompts, &icmp(),  &m_desktop,
                                &m_host,    &m_clock, m_dirs.folders()};
        m_core = std::make_unique<VarneloCore>(platform);
        m_window = std::make_unique<TfmVarnelo>(*m_core);
        m_window->show();
        return m_window.get();
    }

    [[nodiscard]] TfmVarnelo &window() { return *m_window; }
    [[nodiscard]] VarneloCore &core() { return *m_core; }
    [[nodiscard]] const Folders &folders() const { return m_dirs.folders(); }
    [[nodiscard]] const Clock &clock() const { return m_clock; }

private:
    // Made on first use, so that its sockets belong to the pc namespace.
    SystemIcmpEcho &icmp()
    {
        if (!m_icmp)
            m_icmp = std::make_unique<SystemIcmpEcho>();
        return *m_icmp;
    }

    ScopedNetworkNamespace m_pc; // first in, last out
    TestFolders m_dirs;
    FakePrompts m_prompts;
    SystemDesktop m_desktop;
    SystemHostInfo m_host;
    SystemClock m_clock;
    std::unique_ptr<SystemIcmpEcho> m_icmp;
    std::unique_ptr<VarneloCore> m_core;
    std::unique_ptr<TfmVarnelo> m_window; // last: gone before what it uses
};

// Starts the product's window in the lab with the settings lines, failing the
// current test when it cannot and skipping it when the PC cannot ping.
#define START_LAB_PRODUCT(product, settings)                                                       \
    ASSERT_TRUE((product).error().isEmpty()) << (product).error().toStdString();                   \
    if (const QString noEcho = (product).echoUnavailable(); !noEcho.isEmpty())                     \
        GTEST_SKIP() << "ICMP echo unavailable: " << noEcho.toStdString();                         \
    ASSERT_NE((product).start(settings), nullptr)

// The colour a grid paints a cell with, read at the cell's bottom-right
// corner, where no text is drawn; the grid is scrolled to the cell first.
inline QColor cellCorner(QTableView *view, int row, int column)
{
    const QModelIndex index = view->model()->index(row, column);
    view->scrollTo(index);
    const QImage image = view->viewport()->grab().toImage();
    const QRect rect = view->visualRect(index);
    return image.pixelColor(rect.right() - 2, rect.bottom() - 1);
}
