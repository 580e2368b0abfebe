#include "shell_fixture.h"

#include "ui/framework/help_window.h"
#include "ui/framework/launcher.h"

#include <QAction>
#include <QMenuBar>
#include <QTextBrowser>
#include <QTextCursor>

using namespace quorvant;
using namespace quorvant::test;

namespace {

QAction* launcherItem(TfrmLoanCalcMain& launcher, const QString& text) {
    for (QAction* menu : launcher.menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (a->text() == text)
                    return a;
    return nullptr;
}

// Puts an opener in place of the desktop's for one test.
struct Opener {
    explicit Opener(bool opens) : kept(externalUrlOpener()) {
        externalUrlOpener() = [this, opens](const QUrl& url) {
            asked.push_back(url);
            return opens;
        };
    }
    ~Opener() { externalUrlOpener() = kept; }
    std::function<bool(const QUrl&)> kept;
    std::vector<QUrl> asked;
};

} // namespace

// Back from a topic reached from the search results shows the results
// again, and Back from there the page the search started on.
TEST(HelpWindow, BackReturnsToTheSearchResults) {
    THelpWindow& help = THelpWindow::instance();
    QTextBrowser* browser = help.browser();
    help.showTopic(125); // the loan calculator's page
    const QUrl start = browser->source();
    help.search("balloon");
    const QUrl results = browser->source();
    EXPECT_NE(results, start);
    EXPECT_TRUE(browser->toPlainText().contains("Topics containing \"balloon\""));
    // the first result, as a click on it
    const QString html = browser->toHtml();
    const qsizetype at = html.indexOf("qrc:/help/");
    ASSERT_GE(at, 0);
    const QUrl topic(html.mid(at, html.indexOf('"', at) - at));
    emit browser->anchorClicked(topic);
    EXPECT_EQ(browser->source(), topic);
    browser->backward();
    EXPECT_EQ(browser->source(), results);
    EXPECT_TRUE(browser->toPlainText().contains("Topics containing \"balloon\""));
    browser->backward();
    EXPECT_EQ(browser->source(), start);
    help.close();
}

// A link focused when its page was left shows no dotted box when the page
// comes back.
TEST(HelpWindow, APageShownAgainHasNoFocusedLink) {
    THelpWindow& help = THelpWindow::instance();
    QTextBrowser* browser = help.browser();
    help.showTopic(HelpTopic::Contents);
    QTextCursor cursor = browser->textCursor();
    cursor.setPosition(5);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    browser->setTextCursor(cursor);
    help.showTopic(125);
    browser->backward();
    EXPECT_FALSE(browser->textCursor().hasSelection());
    browser->forward();
    EXPECT_FALSE(browser->textCursor().hasSelection());
    help.close();
}

// The homepages and mail items say so when no program could open them; an
// address that opens shows no message.
TEST_F(ShellTest, HomepagesSayWhenNoProgramOpensThem) {
    TfrmLoanCalcMain launcher(session());
    QAction* homepage = launcherItem(launcher, "Quorvant's Homepage");
    ASSERT_TRUE(homepage);
    {
        Opener fails(false);
        ModalAnswer answer;
        homepage->trigger();
        ASSERT_EQ(fails.asked.size(), 1u);
        EXPECT_EQ(fails.asked[0].scheme(), "https");
        EXPECT_EQ(answer.count(), 1);
        EXPECT_TRUE(answer.text().startsWith("No web browser could be started."))
            << answer.text().toStdString();
        EXPECT_TRUE(answer.text().contains(fails.asked[0].toString()));
    }
    {
        Opener opens(true);
        ModalAnswer answer;
        homepage->trigger();
        EXPECT_EQ(opens.asked.size(), 1u);
        EXPECT_EQ(answer.count(), 0);
    }
    // a mail link in a help page
    {
        Opener fails(false);
        ModalAnswer answer;
        emit THelpWindow::instance().browser()->anchorClicked(
            QUrl("mailto:support@tallowbrook.com"));
        EXPECT_EQ(answer.count(), 1);
        EXPECT_TRUE(answer.text().startsWith("No e-mail program could be started."));
        EXPECT_TRUE(answer.text().contains("support@tallowbrook.com"));
    }
}
