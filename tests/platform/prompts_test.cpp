/*
 * Checks the Qt prompt adapter. QtFileFilter turns "description|patterns|..." pairs into Qt's ";;"
 * notation, and the message and yes/no prompts return the button that was pressed. The filter
 * cases run as a parameterized suite named after each case. The dialog tests first queue a timer
 * that finds the modal box once it is up and presses a button in it, because message() and
 * askYesNo() block until the box closes.
 */
#include "platform/qt_prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

struct FilterCase
{
    const char *name;
    QString filter;
    QString expected;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const FilterCase &c, std::ostream *os)
{
    *os << c.name;
}

class PromptsFileFilter : public ::testing::TestWithParam<FilterCase>
{
};

TEST_P(PromptsFileFilter, BecomesQtNotation)
{
    EXPECT_EQ(QtFileFilter(GetParam().filter), GetParam().expected);
}

// Patterns separated by ";" become space-separated, and a description's own parenthesis is
// replaced by the patterns. A pair with empty patterns is dropped, an empty description leaves
// just the patterns, and input already in Qt notation is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    PromptsFilters, PromptsFileFilter,
    ::testing::Values(FilterCase{"windowsPairs", "Texto (*.txt)|*.txt|Todos (*.*)|*.*",
                                 "Texto (*.txt);;Todos (*.*)"},
                      FilterCase{"descriptionWithoutPatterns", "Arquivos de texto|*.txt",
                                 "Arquivos de texto (*.txt)"},
                      FilterCase{"severalPatterns", "Imagens (*.bmp;*.jpg)|*.bmp;*.jpg",
                                 "Imagens (*.bmp *.jpg)"},
                      FilterCase{"describedDifferently", "Dados (binário)|*.dat",
                                 QStringLiteral("Dados (*.dat)")},
                      FilterCase{"trailingBar", "Texto (*.txt)|*.txt|", "Texto (*.txt)"},
                      FilterCase{"emptyPatternsDropped", "Nada||Todos|*", "Todos (*)"},
                      FilterCase{"emptyDescription", "|*.csv", "*.csv"},
                      FilterCase{"qtNotationPassesThrough", "Texto (*.txt);;Todos (*)",
                                 "Texto (*.txt);;Todos (*)"},
                      FilterCase{"empty", "", ""}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

// Presses a button of the message box once it is up, by its standard role;
// NoButton closes the box with the Escape key instead.
void pressWhenShown(QMessageBox::StandardButton which)
{
    // The zero-delay timer fires inside the modal loop the prompt runs. If the box is not active
    // yet, the helper queues itself again until it is.
    QTimer::singleShot(0, [which] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            pressWhenShown(which);
            return;
        }
        if (which == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(which)->click();
    });
}

} // namespace

TEST(PromptsMessageBox, ReturnsThePressedButtonAndTheLastOneWhenClosed)
{
    QtPrompts prompts;
    pressWhenShown(QMessageBox::Cancel);
    EXPECT_EQ(prompts.message("texto", "AVISO", Prompts::Icon::Error,
                              {Prompts::Button::Ok, Prompts::Button::Cancel}),
              Prompts::Button::Cancel);
    pressWhenShown(QMessageBox::Ok);
    EXPECT_EQ(prompts.message("texto", "AVISO", Prompts::Icon::Error,
                              {Prompts::Button::Ok, Prompts::Button::Cancel}),
              Prompts::Button::Ok);
    pressWhenShown(QMessageBox::NoButton);
    // Escape on a yes/no box counts as no.
    EXPECT_FALSE(prompts.askYesNo("Continuar?", "Pergunta"));
    pressWhenShown(QMessageBox::Yes);
    EXPECT_TRUE(prompts.askYesNo("Continuar?", "Pergunta"));
}
