#include "ui/framework/help_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

namespace quorvant {

namespace {

// The scheme of the pages of search results.
const QString searchScheme = "quorvant-search";

QString searchResults(const QString& needle) {
    QString html = "<html><head><title>Search</title></head><body><h1>Topics containing \"" +
                   needle.toHtmlEscaped() + "\"</h1><ul>";
    int found = 0;
    QDirIterator it(":/help", {"*.html"});
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString page = QString::fromUtf8(f.readAll());
        QTextDocument doc;
        doc.setHtml(page);
        if (doc.toPlainText().contains(needle, Qt::CaseInsensitive)) {
            const QString title = doc.metaInformation(QTextDocument::DocumentTitle);
            html += "<li><a href=\"qrc:/help/" + QFileInfo(f.fileName()).fileName() + "\">" +
                    title.toHtmlEscaped() + "</a></li>";
            ++found;
        }
    }
    if (found == 0)
        html += "<li>No topic contains these words.</li>";
    return html + "</ul></body></html>";
}

} // namespace

// The help pages, and pages of search results made when they are shown.
class THelpBrowser : public QTextBrowser {
public:
    QVariant loadResource(int type, const QUrl& name) override {
        if (name.scheme() == searchScheme)
            return searchResults(name.path());
        return QTextBrowser::loadResource(type, name);
    }
};

const std::vector<std::pair<int, QString>>& THelpWindow::topicPages() {
    // topic numbers of the windows, buttons and fields, and their pages
    static const std::vector<std::pair<int, QString>> pages{
        {HelpTopic::Contents, "contents.html"},
        {HelpTopic::Search, "search.html"},
        {HelpTopic::HelpOnHelp, "help_on_help.html"},
        {HelpTopic::Options, "options.html"},
        {HelpTopic::PrinterSetup, "printing.html#printer"},
        {125, "loan.html"},
        {118, "buttons.html#calc"},
        {27, "buttons.html#copy"},
        {20, "buttons.html#print"},
        {18, "help_on_help.html"},
        {129, "buttons.html#reset"},
        {29, "buttons.html#undo"},
        {381, "buttons.html#close"},
        {6, "fields.html#amount"},
        {97, "fields.html#periods"},
        {9, "fields.html#rate"},
        {4, "fields.html#payment"},
        {127, "fields.html#payperiod"},
        {13, "fields.html#compounding"},
        {17, "fields.html#method"},
        {12, "fields.html#amortizing"},
        {32, "accelerated.html"},
        {395, "accelerated.html#startperiod"},
        {57, "accelerated.html#extra"},
        {92, "balloon.html"},
        {86, "balloon.html#balloon"},
        {88, "balloon.html#dueperiod"},
        {271, "balloon.html#payment"},
        {90, "remaining.html"},
        {34, "remaining.html#balanceafter"},
        {7, "interest.html"},
        {38, "interest.html#days"},
        {40, "interest.html#startdate"},
        {42, "interest.html#enddate"},
        {44, "interest.html#ratebasis"},
        {81, "fields.html#annualrate"},
        {31, "refinance.html"},
        {174, "refinance.html#prior"},
        {175, "refinance.html#next"},
        {244, "refinance.html#asset"},
        {76, "refinance.html#deduct"},
        {78, "refinance.html#pointsare"},
        {74, "refinance.html#soldafter"},
        {82, "refinance.html#taxbracket"},
        {84, "refinance.html#discountrate"},
        {63, "refinance.html#remaining"},
        {347, "refinance.html#lender"},
        {65, "refinance.html#newamount"},
        {157, "refinance.html#numpmts"},
        {70, "refinance.html#points"},
        {71, "refinance.html#closing"},
        {192, "refinance.html#penalty"},
        {200, "global_options.html"},
        {201, "launcher.html"},
        {202, "keyboard.html"},
        {203, "overview.html"},
        // The Basic Amortization Schedule, its Options and loan details dialogs.
        {436, "amortization.html"},
        {437, "amortization.html#fees"},
        {438, "amortization.html#changes"},
        {439, "apr.html"},
        {1, "amortization.html#amount"},
        {411, "amortization.html#periods"},
        {16, "amortization.html#payperiod"},
        {112, "amortization.html#origination"},
        {113, "amortization.html#firstpayment"},
        {114, "amortization.html#points"},
        {330, "amort_options.html"},
        {116, "amort_options.html#ratebasis"},
        {115, "amort_options.html#points"},
        {350, "loan_details.html"},
        {348, "loan_details.html#buttons"},
        {117, "saved_schedules.html"},
    };
    return pages;
}

QString THelpWindow::pageOf(int topic) {
    for (const auto& [number, page] : topicPages())
        if (number == topic)
            return page;
    return "contents.html";
}

THelpWindow::THelpWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Quorvant Help");
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    browser_ = new THelpBrowser;
    browser_->setSearchPaths({":/help"});
    // links are followed here: pages in the window, web and mail outside
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& l) { followLink(l); });
    // a page shown again (Back, Forward) shows no dotted box of a link
    // focused when it was left
    connect(browser_, &QTextBrowser::historyChanged, this, [this] { clearFocusMark(); });
    auto* contents = new QPushButton("&Contents");
    auto* back = new QPushButton("&Back");
    auto* forward = new QPushButton("&Forward");
    searchEdit_ = new QLineEdit;
    searchEdit_->setPlaceholderText("Search topics");
    searchEdit_->setAccessibleName("Search topics");
    browser_->setAccessibleName("Help topic");
    auto* close = new QPushButton("Close");
    connect(contents, &QPushButton::clicked, this, [this] { showTopic(HelpTopic::Contents); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    connect(searchEdit_, &QLineEdit::returnPressed, this, [this] { search(searchEdit_->text()); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Enter in the search box searches; no button takes Enter as default
    for (QPushButton* b : {contents, back, forward, close}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* bar = new QHBoxLayout;
    bar->addWidget(contents);
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(searchEdit_, 1);
    bar->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_);
    resize(640, 520);
}

THelpWindow& THelpWindow::instance() {
    // made again if a dialog it was lent to took it along when it went
    static QPointer<THelpWindow> window;
    if (!window)
        window = new THelpWindow;
    return *window;
}

void THelpWindow::showTopic(int topic) {
    // A modal dialog blocks every window outside its own family: help opened
    // from one joins it (still a window of its own), so it can be used.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == this)
        modal = nullptr;
    if (parentWidget() != modal)
        setParent(modal, windowFlags() | Qt::Window);
    browser_->setSource(QUrl(pageOf(topic)));
    show();
    raise();
    activateWindow();
}

void THelpWindow::search(const QString& words) {
    const QString needle = words.trimmed();
    if (needle.isEmpty())
        return;
    QUrl page;
    page.setScheme(searchScheme);
    page.setPath(needle);
    browser_->setSource(page, QTextDocument::HtmlResource);
    clearFocusMark();
}

void THelpWindow::followLink(const QUrl& link) {
    const QUrl target = browser_->source().resolved(link);
    const QString scheme = target.scheme();
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        openExternalUrl(this, target);
        return;
    }
    browser_->setSource(target);
    clearFocusMark();
}

void THelpWindow::clearFocusMark() {
    QTextCursor cursor = browser_->textCursor();
    if (cursor.hasSelection()) {
        cursor.clearSelection();
        browser_->setTextCursor(cursor);
    }
}

void showHelp(int topic) {
    THelpWindow::instance().showTopic(topic);
}

std::function<bool(const QUrl&)>& externalUrlOpener() {
    static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    return opener;
}

bool openExternalUrl(QWidget* parent, const QUrl& url) {
    if (externalUrlOpener()(url))
        return true;
    const bool mail = url.scheme() == "mailto";
    const QString address = mail ? url.path() : url.toString();
    QMessageBox::information(
        parent, "Quorvant",
        mail ? "No e-mail program could be started.\n\nPlease write to " + address + "."
             : "No web browser could be started.\n\nThe page is at " + address + ".");
    return false;
}

} // namespace quorvant
