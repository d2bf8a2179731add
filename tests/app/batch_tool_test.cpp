// Ferramentas › "Configuração em Lote": the batch window opens for the grid's
// selected terminal, once while it is open, and anew after it was closed.

#include "app/batch_tool.h"
#include "harness/main_window_fixture.h"
#include "tcpconfig/tfm_config_lote.h"

#include <QAction>
#include <QPointer>
#include <QRadioButton>

namespace {

TEST_F(MainWindowTest, BatchWindowOpensForTheSelectedTerminal)
{
    open();
    InstallBatchTool(*window, *core);
    const auto batchWindow = [this] {
        return qobject_cast<TfmConfigLote *>(
            window->toolWindows().existing(ToolWindows::Tool::BatchConfig));
    };

    core->server().setSelectedTerminal(QStringLiteral("127.0.0.9"));
    named<QAction>("ConfiguraoemLote1")->trigger();
    QPointer<TfmConfigLote> first = batchWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->objectName(), "ConfigLote1");
    auto *selected = findNamed<QRadioButton>(first, "rbSelecionados");
    EXPECT_TRUE(selected->isChecked());
    EXPECT_TRUE(selected->text().endsWith("(1): 127.0.0.9")) << selected->text().toStdString();

    named<QAction>("ConfiguraoemLote1")->trigger();
    EXPECT_EQ(batchWindow(), first.data()) << "only one while it is open";

    // Closed, it goes; the next opening takes the selection of that moment.
    first->close();
    ASSERT_TRUE(waitUntil([&first] { return first.isNull(); }));
    core->server().setSelectedTerminal(QString());
    named<QAction>("ConfiguraoemLote1")->trigger();
    ASSERT_NE(batchWindow(), nullptr);
    EXPECT_FALSE(findNamed<QRadioButton>(batchWindow(), "rbSelecionados")->isEnabled());
}

} // namespace
