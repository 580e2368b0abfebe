#include "ui/framework/small_dialogs.h"

#include "core/foundation/version.h"
#include "printing/printer_choice.h"
#include "storage/settings_store.h"
#include "ui/framework/help_window.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>
#include <QStorageInfo>
#include <QSysInfo>
#include <QTabWidget>
#include <QThread>
#include <QVBoxLayout>

namespace quorvant {

const QStringList& TipList() {
    static const QStringList tips{
        "You can run multiple copies of the same calculator? Just click on the calculator's "
        "button on the main form multiple times.",
        "'Undo' cancels all changes since the last press of the 'Calc' button?",
        "'Reset' sets all values to the program's defaults?",
        "We would appreciate hearing about what you like and don't like about this program. "
        "That way, we can make it better!",
        "That if you don't like to use the mouse that's OK? You can easily use your keyboard. "
        "See the help topic \"Program Keys (Getting Around)\" for an explanation.",
        "That a calculator's last position can be saved when it is closed? Just make sure that "
        "in the Preferences menu, Save Positions is checked.",
        "That this 'Tips' box could save more than 16,000 tips?",
        "That no software is bug free? However, unlike many other software publishers, we will "
        "tell you what bugs we know about in our software.",
        "That the Help topic \"Feature List\" could be the most important topic?",
        "The About box (see About under the Help menu) will show you information "
        "about your computer?",
        "You can press [Alt][W] when 2 or more calculators are displayed and you'll be able to "
        "select a calculator from a list of visible calculators?",
        "You can double click on a field to select that field's value and when you start "
        "typing, the current value will be cleared?",
        "A fixed principal amortization method results in a declining payment amount? The "
        "first payment will be the highest one.",
        "A loan Paid-in-Advance (Origination Date = First Payment Date) will require you to pay "
        "less interest than a loan Paid-in-Arrears?",
        "The best way to move the cursor from one input field to another is to use the [Tab] "
        "or [Shift][Tab] keys? Doing this causes the value to be selected which makes it "
        "possible to clear the value just by typing.",
        "When a drop down combobox (such as those that ask for the payment frequency) is "
        "selected, you can change the value using the up or down arrow keys on your keyboard?",
        "Click on any calculator's 'Copy' button to copy the inputs and results to the "
        "clipboard. Then use your application's paste feature to retrieve the results.",
        "Using a calculator's 'Copy' feature, you could paste the input and results into your "
        "email program"};
    return tips;
}

TTipDialog::TTipDialog(QWidget* parent, int first) : QDialog(parent) {
    setWindowTitle("Tip of the Day");
    const int count = static_cast<int>(TipList().size());
    index_ = first >= 0 ? first % count : QRandomGenerator::global()->bounded(count);
    auto* heading = new QLabel("<b>Did you know...</b>");
    text_ = new QLabel;
    text_->setObjectName("lTip");
    text_->setWordWrap(true);
    text_->setMinimumSize(360, 90);
    text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    show_ = new QCheckBox("&Show Tips at Startup");
    show_->setObjectName("cbShowTips");
    show_->setChecked(true);
    auto* next = new QPushButton("&Next Tip");
    next->setObjectName("btnNextTip");
    auto* close = new QPushButton("&Close");
    close->setDefault(true);
    connect(next, &QPushButton::clicked, this, [this] { nextTip(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(show_);
    buttons->addStretch(1);
    buttons->addWidget(next);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(text_, 1);
    layout->addLayout(buttons);
    text_->setText(TipList()[index_]);
}

bool TTipDialog::showAtStartup() const {
    return show_->isChecked();
}

void TTipDialog::setShowAtStartup(bool on) {
    show_->setChecked(on);
}

void TTipDialog::nextTip() {
    index_ = (index_ + 1) % static_cast<int>(TipList().size());
    text_->setText(TipList()[index_]);
}

TAboutBox::TAboutBox(const TStRegIniEx& store, QWidget* parent) : QDialog(parent) {
    setWindowTitle("About Quorvant");
    auto* tabs = new QTabWidget;
    auto* general = new QLabel(
        QString("<h2>Quorvant, for Easy Loan Analysis</h2>"
                "<p>&nbsp;&nbsp;&nbsp;&nbsp;Helping to make your financial decisions easier.</p>"
                "<p>Version: %1&nbsp;&nbsp;&nbsp;&nbsp; 03/05/2004&nbsp;&nbsp;&nbsp;&nbsp; "
                "%2</p>"
                "<p>Copyright &copy; Tallowbrook Software. All rights reserved.</p>")
            .arg(VersionText, QSysInfo::buildCpuArchitecture()));
    general->setWordWrap(true);
    tabs->addTab(general, "General");
    auto* more = new QLabel("<p><b>Tallowbrook Software</b></p>"
                            "<p>Quorvant support: see the Help menu for the web pages and the "
                            "support group's e-mail address.</p>");
    more->setWordWrap(true);
    tabs->addTab(more, "More");
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QStorageInfo disk = QStorageInfo::root();
    const QString info =
        QString("Operating system: %1\nProcessor: %2 (%3 threads)\nFree disk space: %4 MB\n"
                "Screen resolution: %5 x %6\nRegistered user: %7\nCompany: %8")
            .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture())
            .arg(QThread::idealThreadCount())
            .arg(disk.bytesAvailable() / (1024 * 1024))
            .arg(screen ? screen->size().width() : 0)
            .arg(screen ? screen->size().height() : 0)
            .arg(QString::fromStdString(store.Name()),
                 QString::fromStdString(store.Organization()));
    auto* system = new QLabel(info);
    system->setTextFormat(Qt::PlainText);
    tabs->addTab(system, "System");
    // the texts keep off the page's frame
    for (QLabel* page : {general, more, system}) {
        page->setContentsMargins(12, 10, 12, 10);
        page->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    }
    auto* ok = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(ok, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(ok);
}

TfrmSetPrinter::TfrmSetPrinter(TStRegIniEx& store, QWidget* parent)
    : QDialog(parent), store_(store) {
    setObjectName("frmSetPrinter");
    setWindowTitle("Set Quorvant's Default Printer");
    list_ = new QListWidget;
    list_->setObjectName("lbPrinters");
    list_->setAccessibleName("Printers");
    const auto printers = installedPrinters();
    for (const auto& p : printers)
        list_->addItem(QString::fromStdString(p.name));
    const std::string system = defaultPrinterName();
    for (std::size_t i = 0; i < printers.size(); ++i)
        if (printers[i].name == system)
            list_->setCurrentRow(static_cast<int>(i));
    const int chosen = matchPrinter(printers, store.SelectedPrinter(), false);
    if (chosen >= 0)
        list_->setCurrentRow(chosen);
    auto plain = [](const QString& text) {
        auto* l = new QLabel(text);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto* systemName =
        plain(system.empty() ? QString("(no printer installed)") : QString::fromStdString(system));
    systemName->setObjectName("lWindowsPrinter");
    auto* storedName = plain(QString::fromStdString(store.SelectedPrinter()));
    storedName->setObjectName("lQuorvantPrinter");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* help = buttons->addButton("&Help", QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { showHelp(HelpTopic::PrinterSetup); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addWidget(plain("System default printer:"));
    layout->addWidget(systemName);
    layout->addWidget(plain("Quorvant's Default Printer:"));
    layout->addWidget(storedName);
    layout->addWidget(buttons);
    resize(380, 300);
}

void TfrmSetPrinter::accept() {
    if (QListWidgetItem* item = list_->currentItem()) {
        store_.SetSelectedPrinter(item->text().toStdString());
        store_.Flush();
    }
    QDialog::accept();
}

} // namespace quorvant
