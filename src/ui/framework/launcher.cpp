#include "ui/framework/launcher.h"
#include "ui/framework/screen_fit.h"

#include "storage/recent_files.h"

#include "core/foundation/text_forms.h"
#include "core/foundation/version.h"
#include "reports/painter_canvas.h"
#include "storage/font_ex.h"
#include "storage/form_position.h"
#include "storage/settings_store.h"
#include "ui/amortization/amort_simple_window.h"
#include "ui/amortization/progress_window.h"
#include "ui/calculators/calculator_windows.h"
#include "ui/calculators/refinance_window.h"
#include "ui/framework/error_box.h"
#include "ui/framework/global_options_dialog.h"
#include "ui/framework/help_window.h"
#include "ui/framework/kind_pictures.h"
#include "ui/framework/small_dialogs.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace quorvant {

namespace {
// The help topic of the launcher window.
constexpr int LauncherHelpTopic = 201;

QString launcherVersionText() {
    return QString(" Quorvant v.%1  03/05/2004").arg(VersionText);
}
const char* const Title = "Quorvant, for Easy Loan Analysis";

struct Preference {
    const char* name;
    const char* caption;
    bool (TStRegIniEx::*get)() const;
    void (TStRegIniEx::*set)(bool);
};
const Preference preferences[] = {
    {"mnuShowHints", "Show Hints", &TStRegIniEx::ShowHints, &TStRegIniEx::SetShowHints},
    {"mnuShowButtonHints", "Show Button Hints", &TStRegIniEx::ShowButtonHints,
     &TStRegIniEx::SetShowButtonHints},
    {"mnuShowToolbarHints", "Show Toolbar Hints", &TStRegIniEx::ShowToolbarHints,
     &TStRegIniEx::SetShowToolbarHints},
    {"mnuSavePositions", "Save Positions", &TStRegIniEx::SavePositions,
     &TStRegIniEx::SetSavePositions},
    {"mnuRestorePositions", "Restore Positions", &TStRegIniEx::RestorePositions,
     &TStRegIniEx::SetRestorePositions},
    {"mnuColorBkgrnd", "Color Background", &TStRegIniEx::ColorBackground,
     &TStRegIniEx::SetColorBackground},
};
} // namespace

const std::vector<TCalcKind>& TfrmLoanCalcMain::Kinds() {
    static const std::vector<TCalcKind> kinds{
        {"Accelerated Payment Calculator", "btnAccPay", "Accelerated Pmt", "Accelerated Payment...",
         "Calculates the effect of regular\rextra payments on a loan.",
         [](TSession& session, QWidget* parent) -> TCalcForm* {
             return new TcalcAccPmt(session, parent);
         }},
        {"Compound/Simple Interest Calculator", "btnCompSimpInt", "Comp/&Simple Int",
         "Compound/Simple Interest...", "",
         [](TSession& session, QWidget* parent) -> TCalcForm* {
             return new TcalcInterest(session, parent);
         }},
        {"Balloon Payment Calculator", "btnBallPmt", " Balloon Payment", "Balloon Payment...",
         "Calculate for the unknown value which results\rin specified balloon balance.",
         [](TSession& session, QWidget* parent) -> TCalcForm* {
             return new TcalcBallPmt(session, parent);
         }},
        {TbufLoan::KindCaption, "btnLoan", "       &Loan", "Loan Calculator...",
         "Solve for any unknown\ramount of loan, rate, term or payment amount.",
         [](TSession& session, QWidget* parent) -> TCalcForm* {
             return new TcalcLoan(session, parent);
         }},
        {"Remaining Balance Calculator", "btnRemBal", " &Remaining Balance", "Remaining Balance...",
         "Calculate the balloon or\rbalance of a loan.",
         [](TSession& session, QWidget* parent) -> TCalcForm* {
             return new TcalcRemBal(session, parent);
         }},
        {TbufSimpleAmort::KindCaption, "btnAmortization", "  Amorti&zation",
         "Amortization Schedule...", "Create a flexible amortization schedule.",
         [](TSession& session, QWidget* parent) -> TCalcForm* {
             return new TcalcAmortSimple(session, parent);
         },
         "amo",
         QByteArray("\x03"
                    "Amt",
                    4),
         [](TCalcForm* window, const QString& path) {
             return static_cast<TcalcAmortSimple*>(window)->loadScheduleFile(path);
         }},
        {"Refinance Advisor", "btnRefinance", "      Refinance", "Refinance...",
         "Does it pay to refinance a loan?",
         [](TSession& session, QWidget* parent) -> TCalcForm* {
             return new TadvRefinance(session, parent);
         },
         "ref",
         QByteArray("\x03"
                    "ref",
                    4),
         [](TCalcForm* window, const QString& path) {
             return static_cast<TadvRefinance*>(window)->loadAnalysis(path);
         }},
    };
    return kinds;
}

std::vector<TGradientBackground::Band> TGradientBackground::bands(int h, int colourCount) {
    std::vector<Band> out;
    if (h <= 0 || colourCount <= 0)
        return out; // the band formula divides by the height
    const int step = std::max(1, 256 / colourCount);
    int blue = 255 - (colourCount - 1) * step;
    int previous = 0;
    int boundary = 0;
    for (int y = 0; y <= h; ++y) {
        int band = colourCount * (h - y) / h;
        if (band == colourCount)
            band = colourCount - 1;
        if (band != previous || y == h) {
            if (y > boundary)
                out.push_back({boundary, y - boundary, std::clamp(blue, 0, 255)});
            blue += step;
            boundary = y;
        }
        previous = band;
    }
    return out;
}

void TGradientBackground::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!coloured_) {
        p.fillRect(rect(), palette().color(QPalette::Button));
        return;
    }
    for (const Band& b : bands(height()))
        p.fillRect(0, b.top, width(), b.height, QColor(0, 0, b.blue));
}

TfrmLoanCalcMain::TfrmLoanCalcMain(TSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session), store_(session.Settings()) {
    setObjectName("frmLoanCalcMain");
    setWindowTitle(Title);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    buildMenus();
    buildButtons();
    for (const auto& kind : Kinds())
        store_.EnsureCalculatorKeys(kind.name.toStdString());
    auto* status = statusBar();
    status->setSizeGripEnabled(false);
    auto panel = [status](const QString& text, int width) {
        auto* l = new QLabel(text);
        l->setAlignment(Qt::AlignCenter);
        if (width > 0)
            l->setFixedWidth(width);
        status->addWidget(l, width > 0 ? 0 : 1);
        return l;
    };
    panel(launcherVersionText(), 210);
    panel("", 120);
    panel("Tallowbrook Software", 0);
    // a fixed-size window: no resizing, no maximize box
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    restorePosition();
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [] { showHelp(LauncherHelpTopic); });
}

void TfrmLoanCalcMain::restorePosition() {
    // The stored position is the frame's; it is restored before the window
    // shows, so the frame lands there (moving a mapped window before its frame
    // is known would place the client area there and creep by a title bar).
    const QPoint fallback =
        QGuiApplication::primaryScreen()
            ? QGuiApplication::primaryScreen()->availableGeometry().topLeft() + QPoint(72, 72)
            : QPoint(72, 72);
    QPoint at = fallback;
    if (preference("mnuRestorePositions")->isChecked()) {
        store_.SetCurrentKey(ProductKey);
        if (store_.ValueExists("Left") && store_.ValueExists("Top")) {
            FormPosition pos{fallback.x(), fallback.y(), width(), height(), WindowState::Normal};
            RestoreFormPosition(pos, store_);
            // a position off every screen comes back onto the primary one
            if (titleBarOnSomeScreen(QRect(pos.left, pos.top, std::max(width(), 200), 100)))
                at = QPoint(pos.left, pos.top);
        }
    }
    // A launcher already open from these settings (a file opened while the
    // program runs starts a second one) keeps its place: this one opens
    // beside it, and leaves the stored position to it.
    const QString ini = store_.Location().iniFile;
    if (!ini.isEmpty()) {
        running_ = std::make_unique<QLockFile>(ini + ".launcher.lock");
        running_->setStaleLockTime(0); // a lock of a killed program is taken over
        if (!running_->tryLock(0)) {
            running_.reset();
            secondLauncher_ = true;
            at += QPoint(40, 40);
        }
    }
    move(at);
    intendedPosition_ = at;
}

QAction* TfrmLoanCalcMain::preference(const char* name) const {
    return findChild<QAction*>(name);
}

QPushButton* TfrmLoanCalcMain::kindButton(const char* name) const {
    return findChild<QPushButton*>(name);
}

QString TfrmLoanCalcMain::setting(const QString& name, const QString& fallback) const {
    store_.SetCurrentKey(ProductKey);
    return QString::fromStdString(store_.ReadString(name.toStdString(), fallback.toStdString()));
}

void TfrmLoanCalcMain::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    QMenu* recent = file->addMenu("&Recent Files");
    recent->setObjectName("mnuRecentFiles");
    connect(recent, &QMenu::aboutToShow, this, [this, recent] {
        recent->clear();
        int n = 0;
        for (const std::string& path : TRecentFiles(store_).Files()) {
            const QString file = QString::fromStdString(path);
            QAction* a = recent->addAction(QString("&%1 %2").arg(++n).arg(file));
            connect(a, &QAction::triggered, this, [this, file] { openRecentFile(file); });
        }
        if (n == 0)
            recent->addAction("(none)")->setEnabled(false);
    });
    file->addSeparator();
    QAction* printerSetup = file->addAction("Printer setup...");
    printerSetup->setObjectName("mnuPrinterSetup");
    connect(printerSetup, &QAction::triggered, this, [this] {
        TfrmSetPrinter dialog(store_, this);
        dialog.exec();
    });
    QAction* exit = file->addAction("E&xit");
    exit->setObjectName("mnuExit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    QMenu* calculators = menuBar()->addMenu("&Calculators");
    QMenu* schedules = menuBar()->addMenu("Sche&dules");
    QMenu* advisors = menuBar()->addMenu("&Advisors");
    for (const char* caption :
         {"Accelerated Payment...", "Balloon Payment...", "Compound/Simple Interest...",
          "Loan Calculator...", "Remaining Balance...", "Amortization Schedule...",
          "Refinance..."}) {
        const auto& kinds = Kinds();
        auto kind = std::find_if(kinds.begin(), kinds.end(),
                                 [&](const TCalcKind& k) { return k.menuCaption == caption; });
        QMenu* menu = kind->button == std::string("btnAmortization") ? schedules
                      : kind->button == std::string("btnRefinance")  ? advisors
                                                                     : calculators;
        QAction* item = menu->addAction(caption);
        item->setEnabled(static_cast<bool>(kind->create));
        const QString name = kind->name;
        connect(item, &QAction::triggered, this, [this, name] { OpenCalculator(name); });
    }

    QMenu* prefs = menuBar()->addMenu("&Preferences");
    QAction* global = prefs->addAction("Global Options...");
    global->setObjectName("mnuGlobalOptions");
    connect(global, &QAction::triggered, this, [this] {
        TfrmGlobalSettings dialog(store_, session_.Format(), this);
        dialog.exec();
    });
    for (const auto& pref : preferences) {
        QAction* item = prefs->addAction(pref.caption);
        item->setObjectName(pref.name);
        item->setCheckable(true);
        item->setChecked((store_.*pref.get)());
        auto set = pref.set;
        const std::string name = pref.name;
        connect(item, &QAction::toggled, this, [this, set, name](bool on) {
            runCommand(this, [&] {
                (store_.*set)(on);
                store_.Flush();
            });
            if (name == "mnuShowButtonHints")
                applyButtonHints();
            // the field and toolbar hints change in the open windows too
            if (name == "mnuShowHints" || name == "mnuShowToolbarHints")
                for (auto& [kind, kindSlots] : slots_)
                    for (TCalcSlot& window : kindSlots)
                        if (window)
                            window->SetHintOptions(preference("mnuShowHints")->isChecked(),
                                                   preference("mnuShowToolbarHints")->isChecked());
            if (name == "mnuColorBkgrnd")
                if (auto* bg = qobject_cast<TGradientBackground*>(centralWidget()))
                    bg->setColoured(on);
        });
    }
    QAction* font = prefs->addAction("Printer Font");
    font->setObjectName("mnuPrinterFont");
    connect(font, &QAction::triggered, this, [this] {
        TFontEx printerFont(store_.Location());
        const FontDescription d = printerFont.Font();
        // the face reports actually print in, which may stand in for the stored one
        QFont current = TPainterCanvas::ReportFont(d.name, d.size);
        current.setFamily(QFontInfo(current).family());
        current.setBold(d.bold);
        current.setItalic(d.italic);
        current.setUnderline(d.underline);
        current.setStrikeOut(d.strikeOut);
        QFontDialog dialog(current, this);
        dialog.setObjectName("dlgPrinterFont");
        dialog.setWindowTitle("Printer Font");
        dialog.setOption(QFontDialog::DontUseNativeDialog);
        const bool ok = dialog.exec() == QDialog::Accepted;
        const QFont chosen = dialog.selectedFont();
        if (ok)
            runCommand(this, [&] {
                printerFont.Assign({chosen.family().toStdString(), chosen.pointSize(),
                                    chosen.bold(), chosen.italic(), chosen.underline(),
                                    chosen.strikeOut()});
            });
    });

    mnuWindows_ = menuBar()->addMenu("&Windows");
    mnuWindows_->setObjectName("mnuWindows");
    // never an empty menu: a disabled entry says that no calculator is open
    connect(mnuWindows_, &QMenu::aboutToShow, this, [this] { updateWindowsMenu(); });

    QMenu* help = menuBar()->addMenu("&Help");
    auto item = [&](const char* name, const QString& caption, auto handler) {
        QAction* a = help->addAction(caption);
        if (name)
            a->setObjectName(name);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    item("mnuContents", "Contents", [] { showHelp(HelpTopic::Contents); });
    item("mnuTopicSearch", "Topic Search", [] { showHelp(HelpTopic::Search); });
    item("mnuHelpOnHelp", "Help on Help", [] { showHelp(HelpTopic::HelpOnHelp); });
    help->addSeparator();
    item(nullptr, "Tallowbrook Software's Homepage",
         [this] { openUrl("Maker Homepage", "https://www.tallowbrook.com/"); });
    item(nullptr, "Quorvant's Homepage",
         [this] { openUrl("Product Homepage", "https://www.tallowbrook.com/quorvant/"); });
    item("mnuSupportGroups", "Support Groups Homepage...",
         [this] { openUrl("Support Homepage", "https://www.tallowbrook.com/support/"); });
    item("mnuEmailSupport", "Prepare an e-mail to support group...", [this] { emailSupport(); });
    item("mnuWhatsNew", "What's new via email...", [this] { whatsNew(); });
    help->addSeparator();
    item("mnuTips", "Tips", [this] { showTipOfTheDay(); });
    help->addSeparator();
    item("mnuPayPal", "PayPal contribution...", [this] { contribution(); });
    help->addSeparator();
    item("mnuAbout", "About", [this] {
        TAboutBox about(store_, this);
        about.exec();
    });
}

void TfrmLoanCalcMain::buildButtons() {
    auto* background = new TGradientBackground;
    background->setColoured(store_.ColorBackground());
    setCentralWidget(background);
    auto group = [&](const QString& caption) {
        auto* g = new QGroupBox(caption, background);
        QFont f = g->font();
        f.setBold(true);
        f.setItalic(true);
        g->setFont(f);
        g->setAutoFillBackground(true);
        new QVBoxLayout(g);
        return g;
    };
    // buttons as wide as the longest caption in the button font, plus the
    // picture and margins, so that no caption is cut at any resolution
    QFontMetrics metrics(QPushButton().font());
    int textWidth = 0;
    for (const auto& kind : Kinds())
        textWidth =
            std::max(textWidth,
                     metrics.horizontalAdvance(QString(kind.buttonCaption).remove('&').trimmed()));
    const QSize buttonSize(std::max(151, textWidth + 22 + 30), std::max(39, metrics.height() + 20));
    QGroupBox* loan = group(" Loan ");
    QGroupBox* schedules = group(" Schedules - Cash Flows");
    QGroupBox* advisors = group(" Advisors ");
    for (const auto& kind : Kinds()) {
        QGroupBox* target = kind.button == std::string("btnAmortization") ? schedules
                            : kind.button == std::string("btnRefinance")  ? advisors
                                                                          : loan;
        // every caption starts at the same place beside its picture
        auto* b = new QPushButton(kind.buttonCaption.trimmed(), target);
        b->setObjectName(kind.button);
        QFont plain = b->font();
        plain.setBold(false);
        plain.setItalic(false);
        b->setFont(plain);
        b->setFixedSize(buttonSize);
        b->setAutoDefault(true); // Enter on a focused button presses it
        b->setIcon(kindPicture(kind.button));
        b->setIconSize(QSize(22, 22));
        b->setStyleSheet("text-align: left; padding-left: 3px;");
        b->setEnabled(static_cast<bool>(kind.create));
        const QString name = kind.name;
        connect(b, &QPushButton::clicked, this, [this, name] { OpenCalculator(name); });
        target->layout()->addWidget(b);
    }
    // left: the Loan group; right: Schedules above Advisors
    auto* columns = new QHBoxLayout(background);
    columns->setContentsMargins(24, 14, 24, 14);
    columns->addWidget(loan, 0, Qt::AlignTop);
    columns->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(schedules);
    right->addWidget(advisors);
    right->addStretch(1);
    columns->addLayout(right);
    background->setMinimumSize(592, 326);
    applyButtonHints();
}

void TfrmLoanCalcMain::applyButtonHints() {
    const bool on = preference("mnuShowButtonHints")->isChecked();
    for (const auto& kind : Kinds()) {
        if (kind.hint.isEmpty())
            continue;
        QString hint = kind.hint;
        hint.replace('\r', '\n');
        kindButton(kind.button)->setToolTip(on ? hint : QString());
        kindButton(kind.button)->setAccessibleDescription(hint); // hints shown or not
    }
}

void TfrmLoanCalcMain::openRecentFile(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        TRecentFiles(store_).Remove(path.toStdString());
        QMessageBox::information(this, Title,
                                 "\"" + path + "\" is no longer there; it is taken off the list.");
        return;
    }
    QString why;
    if (!OpenFile(path, why))
        showErrorBox(this, why);
}

TCalcForm* TfrmLoanCalcMain::OpenFile(const QString& path, QString& why) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        why = "\"" + path + "\" is not a file that can be opened.";
        return nullptr;
    }
    QByteArray start;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            why = "\"" + path + "\" cannot be read: " + file.errorString();
            return nullptr;
        }
        start = file.read(4);
    }
    const auto& kinds = Kinds();
    auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const TCalcKind& k) {
        return k.openFile && info.suffix().compare(k.fileExtension, Qt::CaseInsensitive) == 0;
    });
    if (kind == kinds.end())
        kind = std::find_if(kinds.begin(), kinds.end(),
                            [&](const TCalcKind& k) { return k.openFile && start == k.fileMagic; });
    if (kind == kinds.end()) {
        why =
            "\"" + path + "\" is neither a saved schedule (.amo) nor a refinance analysis (.ref).";
        return nullptr;
    }
    TCalcForm* window = OpenCalculator(kind->name);
    if (!window) {
        why = "No more windows of the " + kind->name + " can be opened.";
        return nullptr;
    }
    if (!kind->openFile(window, info.absoluteFilePath())) {
        why = "\"" + path + "\" could not be opened.";
        return window; // the window says why, and shows what it has
    }
    TRecentFiles(store_).Add(info.absoluteFilePath().toStdString());
    return window;
}

TCalcForm* TfrmLoanCalcMain::OpenCalculator(const QString& kindName) {
    const auto& kinds = Kinds();
    auto kind = std::find_if(kinds.begin(), kinds.end(),
                             [&](const TCalcKind& k) { return k.name == kindName; });
    if (kind == kinds.end() || !kind->create)
        return nullptr;
    auto& kindSlots = slots_[kindName];
    int free = -1;
    for (int i = 0; i < 2 && free < 0; ++i)
        if (!kindSlots[static_cast<std::size_t>(i)])
            free = i;
    if (free < 0) {
        QMessageBox::information(this, Title, "Maximum number of this calculator displayed.");
        return nullptr;
    }
    TCalcForm* window = kind->create(session_, this);
    kindSlots[static_cast<std::size_t>(free)] = window;
    window->Initialize(
        free + 1, &kindSlots[static_cast<std::size_t>(free)],
        preference("mnuSavePositions")->isChecked(), preference("mnuRestorePositions")->isChecked(),
        preference("mnuShowButtonHints")->isChecked(), preference("mnuShowHints")->isChecked(),
        preference("mnuShowToolbarHints")->isChecked());
    window->AttachToWindowsMenu(mnuWindows_);
    updateWindowsMenu();
    // A window with no stored position of its own covers no other: window 2
    // of a kind cascades from window 1, and each kind has its own place
    // down and right of the launcher's corner.
    if (!window->placedFromStore()) {
        const int index = static_cast<int>(kind - kinds.begin());
        QPoint at = free == 1 && kindSlots[0]
                        ? kindSlots[0]->pos() + QPoint(32, 32)
                        : frameGeometry().topLeft() + QPoint(48, 48) + index * QPoint(28, 28);
        if (const QScreen* screen = QGuiApplication::screenAt(frameGeometry().center())) {
            // the whole frame on the screen, not pushed into a corner by it
            const QRect area = screen->availableGeometry();
            QSize chrome = window->frameGeometry().size() - window->size();
            if (chrome.width() <= 0 && chrome.height() <= 0)
                chrome = FrameAllowance;
            const QSize frame = window->size() + chrome;
            QPoint placed = placeInArea(at, frame, area);
            const QPoint first = free == 1 && kindSlots[0] ? kindSlots[0]->pos() : QPoint(-1, -1);
            // a first window with no room below and right of the launcher
            // opens in the middle of the screen, not pressed into its corner
            if (placed != at && first == QPoint(-1, -1))
                placed = placeInArea(area.center() - QPoint(frame.width() / 2, frame.height() / 2),
                                     frame, area);
            if (placed == first) {
                // no room below and right of window 1: above and left of it,
                // or else a smaller window beside it
                placed = placeInArea(first - QPoint(32, 32), window->size() + chrome, area);
                if (placed == first) {
                    window->resize(fitSize(window->size(), area.size() - chrome - QSize(32, 32))
                                       .expandedTo(window->minimumSize()));
                    placed = placeInArea(first + QPoint(32, 32), window->size() + chrome, area);
                }
            }
            at = placed;
        }
        window->move(at);
        // the frame, not the client area, at that corner once the frame is known
        keepFrameAt(window, at);
    }
    return window;
}

void TfrmLoanCalcMain::updateWindowsMenu() {
    QAction* placeholder = mnuWindows_->findChild<QAction*>("mnuNoWindows");
    bool others = false;
    for (QAction* a : mnuWindows_->actions())
        others = others || a != placeholder;
    if (others && placeholder) {
        mnuWindows_->removeAction(placeholder);
        delete placeholder;
    } else if (!others && !placeholder) {
        placeholder = new QAction("(no calculators open)", mnuWindows_);
        placeholder->setObjectName("mnuNoWindows");
        placeholder->setEnabled(false);
        mnuWindows_->addAction(placeholder);
    }
}

void TfrmLoanCalcMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    setWindowTitle(Title);
    applyButtonHints();
    keepFrameAt(this, intendedPosition_);
    // the first button has the focus, and Enter presses it
    for (const auto& kind : Kinds())
        if (QPushButton* b = kindButton(kind.button); b && b->isEnabled()) {
            b->setFocus();
            break;
        }
}

bool TfrmLoanCalcMain::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && firstActivation_) {
        firstActivation_ = false;
        // the first run prepares the schedule database
        const bool prepare = store_.RunTimes() == 0;
        const bool tips = session_.TipsAllowed() && tipsAtStartup();
        QMetaObject::invokeMethod(
            this, [this, prepare, tips] { startUp(prepare, tips); }, Qt::QueuedConnection);
    }
    return QMainWindow::event(event);
}

void TfrmLoanCalcMain::startUp(bool prepareDatabase, bool tips) {
    TfrmProgress* progress =
        prepareDatabase ? PrepareScheduleDatabase(store_.Database(), this) : nullptr;
    if (!tips)
        return;
    // the progress window stays on top: the modal tip waits until it is closed
    if (progress)
        connect(progress, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { showTipOfTheDay(); }, Qt::QueuedConnection);
        });
    else
        showTipOfTheDay();
}

namespace {
constexpr const char* ShowTipsName = "Show Tips at Startup";
constexpr const char* NextTipName = "Next Tip";
} // namespace

bool TfrmLoanCalcMain::tipsAtStartup() const {
    store_.SetCurrentKey(ProductKey);
    return store_.ReadBoolean(ShowTipsName, true);
}

void TfrmLoanCalcMain::showTipOfTheDay() {
    store_.SetCurrentKey(ProductKey);
    const int count = static_cast<int>(TipList().size());
    const int next = std::clamp(store_.ReadInteger(NextTipName, 0), 0, count - 1);
    TTipDialog tip(this, next);
    tip.setShowAtStartup(tipsAtStartup());
    tip.exec();
    runCommand(this, [&] {
        store_.SetCurrentKey(ProductKey);
        store_.WriteBoolean(ShowTipsName, tip.showAtStartup());
        store_.WriteInteger(NextTipName, (tip.tipIndex() + 1) % count);
        store_.Flush();
    });
}

TfrmLoanCalcMain::~TfrmLoanCalcMain() {
    // a calculator that outlives the launcher no longer reports to its slot
    for (auto& [kind, pair] : slots_)
        for (TCalcSlot& slot : pair)
            if (slot)
                slot->ForgetSlot();
}

void TfrmLoanCalcMain::closeEvent(QCloseEvent* event) {
    // The calculators close first, while the launcher they report to is
    // whole: each keeps its last calculation and position as when the user
    // closes it. A calculator that stays open keeps the launcher open.
    for (auto& [kind, pair] : slots_)
        for (TCalcSlot& slot : pair)
            if (slot && !slot->close()) {
                event->ignore();
                return;
            }
    if (preference("mnuSavePositions")->isChecked() && !secondLauncher_) {
        runCommand(this, [this] {
            FormPosition pos{x(), y(), width(), height(), WindowState::Normal};
            store_.SetCurrentKey(ProductKey);
            SaveFormPosition(pos, store_);
            store_.Flush();
        });
    }
    event->accept();
}

void TfrmLoanCalcMain::openUrl(const QString& settingName, const QString& fallback) {
    openExternalUrl(this, QUrl(setting(settingName, fallback)));
}

void TfrmLoanCalcMain::emailSupport() {
    const QString address = setting("Support E-mail", "support@tallowbrook.com");
    const auto answer = QMessageBox::information(
        this, Title,
        messageText("This will open your default email program and start\ran email to our "
                    "support group. You'll enter your\rquestion or comment, review the email "
                    "and send.\r\rThis will probably not work for \"AOL\" users and\rother Web "
                    "based email programs such as Hotmail.\r\rContinue?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        openExternalUrl(
            this,
            QUrl(
                "mailto:" + address + "?Subject=Support%20Question:%20Quorvant&body=Quorvant%20" +
                    QString(VersionText) +
                    "%0A%0D%0A%0DPlease%"
                    "20enter%20your%20question%20below.%0A%0D%0A%0DPlease%20provide%20a%20specific%"
                    "20example%20when%20possible.%0A%0D%0A%0DUse%20a%20calculator's%20copy%"
                    "20feature%"
                    "20so%20you%20can%20paste%20your%20results%20from%20a%20calculation%20into%"
                    "20this%"
                    "20email.",
                QUrl::TolerantMode));
    } else {
        QMessageBox::information(this, Title,
                                 "Please write to our support group at " + address +
                                     ".\n\nName the program and its version (Quorvant " +
                                     VersionText +
                                     ") "
                                     "and state your question as clearly as you can.");
    }
}

void TfrmLoanCalcMain::whatsNew() {
    const QString address = setting("What's New E-mail", "whatsnew@tallowbrook.com");
    const auto answer = QMessageBox::information(
        this, Title,
        "Your e-mail program will open with a message to our autoresponder.\n\nSend the "
        "message as it is, without adding any text; an up to date \"What's New\" sheet comes "
        "back in a few minutes.\n\nIf your e-mail program does not start, send an empty "
        "message to " +
            address + ".",
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        openExternalUrl(
            this, QUrl("mailto:" + address +
                           "?Subject=Quorvant:%20What's%20New?&body=Don't%20add%20a%20message!%0A%"
                           "0D%0A%0DJust%20send%20this%20one%20and%20you'll%20receive%20an%20up%"
                           "20to%20date%20\"What's%20New\"%20sheet%20back%20in%20your%20e-mail%"
                           "20in%20a%20few%20minutes.",
                       QUrl::TolerantMode));
}

void TfrmLoanCalcMain::contribution() {
    if (QMessageBox::information(this, Title,
                                 "Quorvant is supported by voluntary contributions, made "
                                 "through our web page.\n\nWould you like to go there now?",
                                 QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (QMessageBox::question(this, Title, "Are you connected right now to the internet?",
                              QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        openUrl("Product Homepage", "https://www.tallowbrook.com/quorvant/");
    else
        QMessageBox::information(
            this, Title,
            messageText("You must be connected to the internet\n\rin order to go to the Web "
                        "page. Please connect\n\rand then make the PayPal menu selection "
                        "again.\n\r"));
}

} // namespace quorvant
