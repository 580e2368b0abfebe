#include "ui/framework/calc_form.h"

#include "reports/clipboard.h"
#include "reports/print_paths.h"
#include "storage/form_position.h"
#include "storage/settings_store.h"
#include "ui/framework/error_box.h"
#include "ui/framework/help_window.h"
#include "ui/framework/locale_setup.h"
#include "ui/framework/palettes.h"
#include "ui/framework/report_system.h"
#include "ui/framework/screen_fit.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <any>
#include <limits>

namespace quorvant {

namespace {

// Help topics of the buttons.
constexpr int helpCalc = 118, helpCopy = 27, helpPrint = 20, helpHelp = 18, helpReset = 129,
              helpUndo = 29, helpClose = 381;

QPushButton* makeButton(const char* name, const QString& caption, int help, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setProperty("helpTopic", help);
    b->setAutoDefault(false);
    return b;
}

} // namespace

bool titleBarOnSomeScreen(const QRect& frame) {
    // the top of the frame, where the title bar is, must lie on a screen
    const QPoint grip(frame.left() + std::min(frame.width() / 2, 60), frame.top() + 8);
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->availableGeometry().contains(grip))
            return true;
    return false;
}

void keepFrameAt(QWidget* window, QPoint frameCorner) {
    // Some window managers put the client area, not the frame, at a position
    // asked for before the frame existed, and the frame's size arrives some
    // time after the window shows: look again a few times in the first
    // second, and once the frame is known put it where it was stored, so
    // that saving and restoring agree and a window never creeps.
    const QPointer<QWidget> guarded(window);
    for (int after : {100, 300, 600, 1000, 1600})
        QTimer::singleShot(after, window, [guarded, frameCorner] {
            if (!guarded || !guarded->isVisible())
                return;
            // without a frame known (no window manager, or one whose word on
            // the frame the window missed) there is nothing to correct
            if (guarded->frameGeometry().topLeft() == guarded->geometry().topLeft())
                return;
            if (guarded->pos() != frameCorner)
                guarded->move(frameCorner);
        });
}

QColor TCalcForm::markerColour(bool calculated, const QColor& window) {
    if (qGray(window.rgb()) < 128)
        return calculated ? QColor(90, 230, 90) : QColor(255, 110, 110);
    return calculated ? QColor(Qt::darkGreen) : QColor(Qt::red);
}

TCalcForm::TCalcForm(std::unique_ptr<TCalcBuffer> buffer, const QString& kindCaption, int helpTopic,
                     QWidget* parent)
    : TCalcForm(std::move(buffer), kindCaption, helpTopic, TFormTraits{}, parent) {}

TCalcForm::TCalcForm(std::unique_ptr<TCalcBuffer> buffer, const QString& kindCaption, int helpTopic,
                     const TFormTraits& traits, QWidget* parent)
    : QWidget(parent, Qt::Window), buffer_(std::move(buffer)), traits_(traits), kind_(kindCaption),
      helpTopic_(helpTopic) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kind_ + " " + QString::number(number_));

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl1");
    calculatorPage_ = new QWidget;
    calculatorPage_->setObjectName("pgCalculator");
    optionsPage_ = new QWidget;
    optionsPage_->setObjectName("pgOptions");
    if (!traits_.questionPages)
        pages_->addTab(calculatorPage_, "Calculator");
    pages_->addTab(optionsPage_, "Options");

    fieldGrid_ = new QGridLayout;
    fieldGrid_->setColumnStretch(1, 1);
    fieldGrid_->setHorizontalSpacing(8);

    btnCalc_ = makeButton("btnCalc", "&Calc", helpCalc, this);
    btnClose_ = makeButton("btnClose", "Close", helpClose, this);
    btnHelp_ = makeButton("btnHelp", "&Help", helpHelp, this);
    btnPrint_ = makeButton("btnPrint", "&Print", helpPrint, this);
    btnCopy_ = makeButton("btnCopy", "Cop&y", helpCopy, this);
    btnReset_ = makeButton("btnReset", "R&eset", helpReset, this);
    btnUndo_ = makeButton("btnUndo", "&Undo", helpUndo, this);
    connect(btnCalc_, &QPushButton::clicked, this, [this] { btnCalcClick(); });
    connect(btnClose_, &QPushButton::clicked, this, [this] { btnCloseClick(); });
    connect(btnHelp_, &QPushButton::clicked, this, [this] { btnHelpClick(); });
    connect(btnPrint_, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnCopy_, &QPushButton::clicked, this, [this] { btnCopyClick(); });
    connect(btnReset_, &QPushButton::clicked, this, [this] { btnResetClick(); });
    connect(btnUndo_, &QPushButton::clicked, this, [this] { btnUndoClick(); });
    auto* print = new QShortcut(QKeySequence::Print, this);
    connect(print, &QShortcut::activated, this, [this] { btnPrintClick(); });

    // Options page
    auto* rbLastCalc = new QRadioButton(optionsPage_);
    rbLastCalc->setObjectName("rbLastCalc");
    auto* rbDefaults = new QRadioButton(optionsPage_);
    rbDefaults->setObjectName("rbDefaults");
    auto* rbLocal = new QRadioButton(optionsPage_);
    rbLocal->setObjectName("rbLocal");
    auto* rbGlobal = new QRadioButton(optionsPage_);
    rbGlobal->setObjectName("rbGlobal");
    auto* rbPublisher = new QRadioButton(optionsPage_);
    rbPublisher->setObjectName("rbPublisher");
    gbWhenOpens_ = new QGroupBox(" &When calculator opens use : ", optionsPage_);
    auto* wl = new QVBoxLayout(gbWhenOpens_);
    wl->addWidget(rbLastCalc);
    wl->addWidget(rbDefaults);
    gbDefaultsAre_ = new QGroupBox(" Defaul&ts are : ", optionsPage_);
    auto* dl = new QVBoxLayout(gbDefaultsAre_);
    dl->addWidget(rbLocal);
    dl->addWidget(rbGlobal);
    dl->addWidget(rbPublisher);
    gbLocalDefaults_ = new QGroupBox("Local Defaults", optionsPage_);
    defaultsGrid_ = new QGridLayout(gbLocalDefaults_);
    defaultsGrid_->setColumnStretch(1, 1);
    TStartChoice& start = buffer_->StartChoice();
    radios_.push_back(bindRadio(rbLastCalc, start.LastCalc));
    radios_.push_back(bindRadio(rbDefaults, start.Defaults));
    radios_.push_back(bindRadio(rbLocal, start.Local));
    radios_.push_back(bindRadio(rbGlobal, start.Global));
    radios_.push_back(bindRadio(rbPublisher, start.Publisher));
    for (auto* rb : {rbLastCalc, rbDefaults, rbLocal, rbGlobal, rbPublisher})
        connect(rb, &QRadioButton::clicked, this, [this] { UpdateOptionsPage(); });

    statusBar_ = new QStatusBar(this);
    statusBar_->setSizeGripEnabled(false);
    statusBar_->hide(); // shown once a window puts something in it

    // FormCreate, after the widgets: the title, the kind's run count.
    buffer_->SetTitle(reportTitle());
    if (traits_.countRuns)
        runCommand(this, [this] {
            TStRegIniEx& store = buffer_->Session().Settings();
            store.SetCurrentKey(KindKey(kind_.toStdString()));
            // saturates: a counter at its limit stays there
            const int runs = std::max(store.ReadInteger("Run times", 0), 0);
            store.WriteInteger("Run times",
                               runs < std::numeric_limits<int>::max() ? runs + 1 : runs);
        });
    calculated_ = false;
}

TCalcForm::~TCalcForm() {
    if (buffer_)
        buffer_->ReleaseLatestOfKind();
    if (windowsItem_)
        delete windowsItem_.data();
}

std::string TCalcForm::reportTitle() const {
    return (traits_.numberInReportTitle ? windowTitle() : kind_).toStdString();
}

void TCalcForm::addPage(QWidget* page, const QString& caption) {
    pages_->insertTab(pages_->indexOf(optionsPage_), page, caption);
}

void TCalcForm::addPanelButton(QPushButton* button) {
    button->setAutoDefault(false);
    panelButtons_.push_back(button);
}

void TCalcForm::pageChanged(int, int) {}

void TCalcForm::addField(TFieldBinding field) {
    addFieldTo(calculatorPage_, fieldGrid_, std::move(field));
}

void TCalcForm::addFieldTo(QWidget* page, QGridLayout* grid, TFieldBinding field) {
    const int row = grid->rowCount();
    field.label->setParent(page);
    if (!field.control) {
        grid->addWidget(field.label, row, 0, 1, 3);
        fields_.push_back(std::move(field));
        return;
    }
    grid->addWidget(field.label, row, 0);
    grid->addWidget(field.control, row, 1);
    if (field.control->accessibleDescription().isEmpty()) // a field its window binds itself
        field.control->setAccessibleDescription(fieldDescription(
            qobject_cast<QDateEdit*>(field.control) ? FieldKind::Date : field.kind));
    // a maximized window does not stretch its fields across the screen
    field.control->setMaximumWidth(std::max(field.control->minimumSizeHint().width(), 420));
    if (field.asterisk) {
        QFont f = field.asterisk->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.5);
        field.asterisk->setFont(f);
        // its room is kept while hidden, so the fields do not shift when it shows
        QSizePolicy keep = field.asterisk->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        field.asterisk->setSizePolicy(keep);
        grid->addWidget(field.asterisk, row, 2);
    }
    if (field.companion)
        grid->addWidget(field.companion, row, 2);
    fields_.push_back(std::move(field));
}

QStatusBar* TCalcForm::statusBar() const {
    statusBar_->show();
    return statusBar_;
}

void TCalcForm::addDefaultField(TFieldBinding field) {
    const int row = defaultsGrid_->rowCount();
    defaultsGrid_->addWidget(field.label, row, 0);
    defaultsGrid_->addWidget(field.control, row, 1);
    defaultFields_.push_back(std::move(field));
}

void TCalcForm::addNote(const QString& text) {
    auto* note = new QLabel(text, calculatorPage_);
    note->setObjectName("lNote");
    note->setAlignment(Qt::AlignCenter);
    fieldGrid_->addWidget(note, fieldGrid_->rowCount(), 0, 1, 3);
}

void TCalcForm::watchInputs() {
    // results that no longer belong to the inputs show as stale
    auto edited = [this] {
        if (!transferring_)
            resultsStale(true);
    };
    for (auto& f : fields_) {
        if (f.kind == FieldKind::Result || !f.control)
            continue;
        if (auto* edit = qobject_cast<QLineEdit*>(f.control))
            connect(edit, &QLineEdit::textEdited, this, edited);
        else if (auto* combo = qobject_cast<QComboBox*>(f.control))
            connect(combo, &QComboBox::activated, this, edited);
        else if (auto* date = qobject_cast<QDateEdit*>(f.control))
            connect(date, &QDateEdit::dateChanged, this, edited);
    }
}

void TCalcForm::resultsStale(bool stale) {
    stale_ = stale;
    for (auto& f : fields_)
        if (f.kind == FieldKind::Result && f.control)
            f.control->setEnabled(!stale);
    MarkSolvedField();
}

bool TCalcForm::eventFilter(QObject* watched, QEvent* event) {
    // the toolbar's hints are off
    if (event->type() == QEvent::ToolTip && !showToolbarHints_ &&
        qobject_cast<QToolButton*>(watched) && qobject_cast<QToolBar*>(watched->parent()))
        return true;
    // an Alt letter no caption or menu has does nothing, and types nothing
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const auto mods = key->modifiers();
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty())
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TCalcForm::finishCreate() {
    watchInputs();
    // A list is as wide as its longest entry from the start, on every page:
    // a page not yet shown (the Options page) is then no wider when it is,
    // and the window, sized for all its pages at once, keeps its size.
    for (auto* combo : findChildren<QComboBox*>()) {
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // never narrower than its longest entry: a window fitted to its
        // least size does not cut a list to "Nor" or "Arre"
        combo->setMinimumWidth(combo->sizeHint().width());
    }
    for (const auto* fields : {&fields_, &defaultFields_})
        for (const auto& f : *fields)
            if (auto* edit = qobject_cast<QLineEdit*>(f.control))
                edit->installEventFilter(this);
    // preview and PDF are always at hand: the window's context menu
    setContextMenuPolicy(Qt::ActionsContextMenu);
    addOutputActions(this);
    auto* buttons = new QGridLayout;
    if (traits_.questionPages) {
        // one row below the pages: Print, Copy, Reset, Undo, the window's
        // own buttons, Help, Close
        btnCalc_->hide();
        std::vector<QPushButton*> row{btnPrint_, btnCopy_, btnReset_, btnUndo_};
        row.insert(row.end(), panelButtons_.begin(), panelButtons_.end());
        row.insert(row.end(), {btnHelp_, btnClose_});
        for (std::size_t i = 0; i < row.size(); ++i)
            buttons->addWidget(row[i], 0, static_cast<int>(i));
    } else {
        buttons->addWidget(btnCalc_, 0, 0);
        buttons->addWidget(btnReset_, 0, 1);
        buttons->addWidget(btnUndo_, 0, 2);
        buttons->addWidget(btnCopy_, 1, 0);
        buttons->addWidget(btnPrint_, 1, 1);
        buttons->addWidget(btnHelp_, 1, 2);
        buttons->addWidget(btnClose_, 0, 3, 2, 1);
    }
    auto* calcLayout = new QVBoxLayout(calculatorPage_);
    calcLayout->addLayout(fieldGrid_);
    calcLayout->addStretch(1);
    if (!traits_.questionPages)
        calcLayout->addLayout(buttons);

    auto* optionsLayout = new QGridLayout(optionsPage_);
    optionsLayout->addWidget(gbWhenOpens_, 0, 0);
    optionsLayout->addWidget(gbDefaultsAre_, 1, 0);
    optionsLayout->addWidget(gbLocalDefaults_, 0, 1, 2, 1);
    optionsLayout->setRowStretch(2, 1);

    // The pages (and the panel's buttons) scroll when the screen is smaller
    // than the window needs; menus, toolbars and the status bar stay put.
    auto* content = new QWidget;
    content->setObjectName("pnlContent");
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(pages_);
    if (traits_.questionPages)
        contentLayout->addLayout(buttons);
    scroll_ = new TFitScrollArea(this);
    scroll_->setObjectName("sbxContent");
    scroll_->setAccessibleName("Pages");
    scroll_->setWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    layout->addWidget(scroll_, 1);
    layout->addWidget(statusBar_);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int i) { PageControl1Change(i); });

    // The locale's masks replace the design masks outside the United States.
    const TMasks& masks = buffer_->Session().Masks();
    if (masks.CountryCode() != 1) {
        for (auto* list : {&fields_, &defaultFields_})
            for (auto& f : *list)
                if (auto* edit = qobject_cast<TNumericEdit*>(f.control);
                    edit && !edit->property("keepMask").toBool()) {
                    switch (edit->kind()) {
                    case TNumericEdit::Kind::Money:
                        edit->setMask(QString::fromStdString(masks.MoneyMask()));
                        break;
                    case TNumericEdit::Kind::Rate:
                        edit->setMask(QString::fromStdString(masks.RateMask()));
                        break;
                    case TNumericEdit::Kind::Count:
                        edit->setMask(QString::fromStdString(masks.CountMask()));
                        break;
                    }
                }
    }
    // Dates in the picture of the masks, four-digit years
    const QString dateFormat = qtDateFormat(masks.DateMask(true));
    for (auto& f : fields_)
        if (auto* date = qobject_cast<QDateEdit*>(f.control))
            date->setDisplayFormat(dateFormat);
    linkTermFields();
    // Tab walks the fields in page order, then the buttons
    std::vector<QWidget*> chain;
    for (auto& f : fields_)
        if (f.kind != FieldKind::Result)
            chain.push_back(f.control);
    if (traits_.questionPages) {
        for (QWidget* b : {static_cast<QWidget*>(btnPrint_), static_cast<QWidget*>(btnCopy_),
                           static_cast<QWidget*>(btnReset_), static_cast<QWidget*>(btnUndo_)})
            chain.push_back(b);
        chain.insert(chain.end(), panelButtons_.begin(), panelButtons_.end());
        chain.insert(chain.end(), {btnHelp_, btnClose_});
    } else {
        for (QWidget* b : {static_cast<QWidget*>(btnCalc_), static_cast<QWidget*>(btnReset_),
                           static_cast<QWidget*>(btnUndo_), static_cast<QWidget*>(btnCopy_),
                           static_cast<QWidget*>(btnPrint_), static_cast<QWidget*>(btnHelp_),
                           static_cast<QWidget*>(btnClose_)})
            chain.push_back(b);
    }
    for (std::size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
    // the labels carry the captions from the first transfer on
    RecordToControls();
    for (auto& f : defaultFields_)
        f.toControl();
    yieldButtonAccelerators();
    shadeReadOnlyFields();
    setMinimumWidth(440);
}

namespace {
QChar acceleratorOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] != '&')
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}
} // namespace

void TCalcForm::yieldButtonAccelerators() {
    // the letters of the fields' captions (which also name the stored
    // values) and of the menus come first; a button sharing one keeps its
    // other keys (Ctrl+P, F1, Enter) and loses its Alt letter
    QSet<QChar> taken;
    for (const auto* fields : {&fields_, &defaultFields_})
        for (const auto& f : *fields)
            if (f.label)
                taken.insert(acceleratorOf(f.label->text()));
    if (auto* bar = findChild<QMenuBar*>())
        for (QAction* a : bar->actions())
            taken.insert(acceleratorOf(a->text()));
    taken.remove(QChar());
    for (QPushButton* b : {btnCalc_, btnHelp_, btnPrint_, btnCopy_, btnReset_, btnUndo_})
        if (taken.contains(acceleratorOf(b->text())))
            b->setText(b->text().remove('&'));
}

void TCalcForm::linkTermFields() {
    auto* links = dynamic_cast<TDateTermLinks*>(buffer_.get());
    TFieldBinding *days = nullptr, *start = nullptr, *end = nullptr;
    for (auto& f : fields_) {
        if (f.link == TermLink::Days)
            days = &f;
        else if (f.link == TermLink::Start)
            start = &f;
        else if (f.link == TermLink::End)
            end = &f;
    }
    if (!links || !days || !start || !end)
        return;
    auto* daysEdit = qobject_cast<TNumericEdit*>(days->control);
    const std::size_t daysAt = static_cast<std::size_t>(days - fields_.data());
    const std::size_t startAt = static_cast<std::size_t>(start - fields_.data());
    const std::size_t endAt = static_cast<std::size_t>(end - fields_.data());
    // Days typed: a positive count moves the end date, a negative one the
    // start date; 0 changes nothing.
    connect(daysEdit, &QLineEdit::textEdited, this, [=, this] {
        const double value = daysEdit->value();
        if (value == 0)
            return;
        runCommand(this, [&] {
            ControlsToRecord();
            if (value < 1) {
                if (links->SetStartFromDays() != BadDate)
                    fields_[startAt].toControl();
            } else if (links->SetEndFromDays() != BadDate) {
                fields_[endAt].toControl();
            }
        });
        showTermStatus();
    });
    // Leaving a date: the days between the two dates.
    for (std::size_t at : {startAt, endAt})
        connect(qobject_cast<QDateEdit*>(fields_[at].control), &QDateEdit::editingFinished, this,
                [=, this] {
                    runCommand(this, [&] {
                        ControlsToRecord();
                        links->SetDaysFromDates();
                        fields_[daysAt].toControl();
                    });
                    showTermStatus();
                });
}

void TCalcForm::showTermStatus() {
    const auto* links = dynamic_cast<const TDateTermLinks*>(buffer_.get());
    if (!links)
        return;
    const QString text = QString::fromStdString(links->TermStatus());
    if (!text.isEmpty())
        statusBar()->showMessage(text);
    else if (statusBar_->currentMessage() == termStatus_)
        statusBar_->clearMessage();
    termStatus_ = text;
}

void TCalcForm::unmarkOnEdit() {
    // every calculator turns its marker red on an edit (watchInputs)
}

QString TCalcForm::windowKey() const {
    return QString::fromStdString(WindowKey(kind_.toStdString(), number_));
}

void TCalcForm::Initialize(int number, TCalcSlot* slot, bool savePositions, bool restorePositions,
                           bool showButtonHints) {
    number_ = number;
    slot_ = slot;
    savePositions_ = savePositions;
    restorePositions_ = restorePositions;
    showButtonHints_ = showButtonHints;
    setWindowTitle(kind_ + " " + QString::number(number_));
    buffer_->SetTitle(reportTitle());
    // A stored position is the frame's, restored before the window shows so
    // that the frame (not the client area) goes there; with none, the window
    // manager places the window.
    placedFromStore_ = false;
    if (restorePositions_) {
        runCommand(this, [this] {
            TStRegIniEx& store = buffer_->Session().Settings();
            store.SetCurrentKey(windowKey().toStdString());
            if (!store.ValueExists("Left") || !store.ValueExists("Top"))
                return;
            FormPosition pos{x(), y(), width(), height(), WindowState::Normal};
            RestoreFormPosition(pos, store);
            // the size the user gave the window, no smaller than its least
            RestoreFormSize(pos, store);
            resize(QSize(pos.width, pos.height).expandedTo(minimumSize()));
            const QRect frame(pos.left, pos.top, std::max(width(), 100), std::max(height(), 100));
            if (titleBarOnSomeScreen(frame)) {
                move(pos.left, pos.top);
                placedFromStore_ = true;
                storedCorner_ = QPoint(pos.left, pos.top);
            }
        });
    }
    fitToScreen(availableArea(this).size());
    if (placedFromStore_) {
        // a position stored on a larger screen, or at a smaller scale, is
        // fitted to the screen the window opens on: the whole frame on it
        QSize chrome = frameGeometry().size() - size();
        if (chrome.width() <= 0 && chrome.height() <= 0)
            chrome = FrameAllowance;
        storedCorner_ = placeInArea(storedCorner_, size() + chrome, availableArea(this));
        move(storedCorner_);
    }
    show();
}

void TCalcForm::fitToScreen(const QSize& available) {
    // the pages not shown (the Options page) are measured as they are now:
    // a hidden page's layouts keep the sizes its parts had before their
    // captions and lists were filled in. The window is sized for every page,
    // and turning to one neither widens the pages nor cuts what they hold.
    for (QWidget* w : findChildren<QWidget*>())
        w->updateGeometry();
    for (QLayout* l : findChildren<QLayout*>())
        l->invalidate();
    // the minimum a window asked for is the size it likes to open at
    if (!fitted_)
        wished_ = minimumSize();
    fitted_ = true;
    QSize chrome = frameGeometry().size() - size();
    if (chrome.width() <= 0 && chrome.height() <= 0)
        chrome = FrameAllowance;
    const QSize room = available - chrome;
    // the scrolling page gives up what the screen lacks
    scroll_->setLimit(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    setMinimumSize(0, 0);
    layout()->invalidate();
    layout()->activate();
    const QSize whole = layout()->totalMinimumSize();
    const QSize page = scroll_->minimumSizeHint();
    const QSize over = (whole - room).expandedTo(QSize(0, 0));
    scroll_->setLimit((page - over).expandedTo(QSize(160, 120)));
    layout()->invalidate();
    layout()->activate();
    const QSize least = fitSize(wished_, room).expandedTo(layout()->totalMinimumSize());
    setMinimumSize(least);
    resize(fitSize(size().expandedTo(wished_).expandedTo(least), room.expandedTo(least)));
}

void TCalcForm::Initialize(int number, TCalcSlot* slot, bool savePositions, bool restorePositions,
                           bool showButtonHints, bool showHints, bool showToolbarHints) {
    showHints_ = showHints;
    showToolbarHints_ = showToolbarHints;
    Initialize(number, slot, savePositions, restorePositions, showButtonHints);
    applyFieldAndToolbarHints();
}

void TCalcForm::SetHintOptions(bool showHints, bool showToolbarHints) {
    showHints_ = showHints;
    showToolbarHints_ = showToolbarHints;
    applyFieldAndToolbarHints();
}

void TCalcForm::applyFieldAndToolbarHints() {
    // A field's hint: the one it was given, else its caption and where help
    // is; kept in the "hint" property while the tooltip is off.
    auto fieldHint = [this](QWidget* control, const QLabel* label) {
        if (!control->property("hint").isValid()) {
            QString hint = control->toolTip();
            if (hint.isEmpty() && label) {
                QString caption = label->text();
                caption.remove(QRegularExpression("&(?!&)"));
                while (caption.endsWith(':') || caption.endsWith(' '))
                    caption.chop(1);
                if (!caption.isEmpty())
                    hint = caption + " [F1] for help";
            }
            control->setProperty("hint", hint);
        }
        control->setToolTip(showHints_ ? control->property("hint").toString() : QString());
    };
    for (const auto* list : {&fields_, &defaultFields_})
        for (const auto& f : *list)
            if (f.control)
                fieldHint(f.control, f.label);
    // other widgets given a hint of their own (a year bar, a grid)
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property("hint").isValid() && !qobject_cast<QToolButton*>(w))
            w->setToolTip(showHints_ ? w->property("hint").toString() : QString());
    // a toolbar button shows its action's tooltip (its text at least) unless
    // the tooltip event is held back
    for (QToolBar* bar : findChildren<QToolBar*>())
        for (QToolButton* b : bar->findChildren<QToolButton*>()) {
            b->removeEventFilter(this);
            b->installEventFilter(this);
        }
}

void TCalcForm::AttachToWindowsMenu(QMenu* windowsMenu) {
    windowsMenu_ = windowsMenu;
    windowsItem_ = windowsMenu->addAction(windowTitle());
    connect(windowsItem_, &QAction::triggered, this, [this] {
        if (isMinimized())
            showNormal();
        raise();
        activateWindow();
    });
}

void TCalcForm::RecordToControls() {
    transferring_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{transferring_};
    for (auto& f : fields_)
        if (f.toControl)
            f.toControl();
    resolveKeyLetters(fields_, calculatorPage_);
    showTermStatus();
}

namespace {

// The letter after the key mark of a caption, lower case; 0 when none.
QChar keyLetter(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return QChar();
}

} // namespace

void TCalcForm::resolveKeyLetters(const std::vector<TFieldBinding>& fields,
                                  const QWidget* page) const {
    // the question pages of an advisor have their letters chosen page by page
    if (traits_.questionPages)
        return;
    QString used;
    // the buttons below the pages and the menus are there on every page
    for (auto* b : findChildren<QPushButton*>())
        if (!pages_->isAncestorOf(b))
            if (const QChar c = keyLetter(b->text()); !c.isNull())
                used += c;
    if (auto* bar = findChild<QMenuBar*>())
        for (QAction* a : bar->actions())
            if (const QChar c = keyLetter(a->text()); !c.isNull())
                used += c;
    for (auto* b : page->findChildren<QAbstractButton*>())
        if (const QChar c = keyLetter(b->text()); !c.isNull())
            used += c;
    for (auto* g : page->findChildren<QGroupBox*>())
        if (const QChar c = keyLetter(g->title()); !c.isNull())
            used += c;
    for (const auto& f : fields) {
        if (!f.label || !page->isAncestorOf(f.label))
            continue;
        QString text = f.label->text();
        const QChar c = keyLetter(text);
        if (c.isNull())
            continue;
        if (!used.contains(c)) {
            used += c;
            continue;
        }
        text.remove(text.indexOf('&'), 1);
        for (int i = 0; i < text.size(); ++i) {
            if (text[i].isLetter() && !used.contains(text[i].toLower())) {
                used += text[i].toLower();
                text.insert(i, '&');
                f.label->setText(text);
                break;
            }
        }
    }
}

QPushButton* TCalcForm::button(const char* name) const {
    return findChild<QPushButton*>(name);
}

void TCalcForm::ControlsToRecord() {
    for (auto& f : fields_)
        if (f.toRecord && f.kind != FieldKind::Result)
            f.toRecord();
}

void TCalcForm::DefaultsToControls() {
    buffer_->ReadDefaults();
    for (auto& f : defaultFields_)
        f.toControl();
    for (auto& r : radios_)
        r.toControl();
    resolveKeyLetters(defaultFields_, optionsPage_);
}

void TCalcForm::ControlsToDefaults() {
    for (auto& f : defaultFields_)
        f.toRecord();
    for (auto& r : radios_)
        r.toRecord();
    buffer_->WriteDefaults();
}

void TCalcForm::MarkSolvedField() {
    const int solved = buffer_->SolvedField();
    for (auto& f : fields_) {
        if (!f.asterisk)
            continue;
        f.asterisk->setVisible(f.solvedAs == solved && solved != 0);
        QPalette p = f.asterisk->palette();
        p.setColor(QPalette::WindowText,
                   markerColour(calculated_ && !stale_, p.color(QPalette::Window)));
        f.asterisk->setPalette(p);
    }
}

void TCalcForm::UpdateOptionsPage() {
    auto* rbDefaults = findChild<QRadioButton*>("rbDefaults");
    auto* rbLocal = findChild<QRadioButton*>("rbLocal");
    const bool defaults = rbDefaults->isChecked();
    gbDefaultsAre_->setEnabled(defaults);
    for (const char* name : {"rbLocal", "rbGlobal", "rbPublisher"})
        findChild<QRadioButton*>(name)->setEnabled(defaults);
    const bool local = gbDefaultsAre_->isEnabled() && rbLocal->isChecked();
    gbLocalDefaults_->setEnabled(local);
    for (auto& f : defaultFields_) {
        f.label->setEnabled(local);
        f.control->setEnabled(local);
    }
}

bool TCalcForm::chooseStartValues() {
    TStartChoice& start = buffer_->StartChoice();
    if (buffer_->HasLatestOfKind()) {
        buffer_->CopyInputsFromLatest();
        return false;
    }
    if (start.LastCalc) {
        try {
            buffer_->ReadLastCalculation();
            return true;
        } catch (...) {
            // an unreadable last calculation: the local defaults for this opening
            start.LastCalc = false;
            start.Defaults = true;
            start.Local = true;
            start.Global = start.Publisher = false;
            for (auto& r : radios_)
                r.toControl();
        }
    }
    if (start.Defaults && start.Local)
        buffer_->LoadLocalDefaults();
    else if (start.Defaults && start.Global)
        buffer_->LoadGlobalDefaults();
    return false;
}

namespace {
// What an input control shows, to compare before and after a calculation.
QString shownValue(const QWidget* control) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return QString::number(combo->currentIndex());
    if (const auto* date = qobject_cast<const QDateEdit*>(control))
        return date->date().toString(Qt::ISODate);
    return {};
}
} // namespace

bool TCalcForm::recalculateQuietly() {
    const std::any kept = buffer_->KeepRecord();
    RecordToControls();
    auto inputs = [this] {
        QStringList shown;
        for (const auto& f : fields_)
            if (f.kind != FieldKind::Result && f.control)
                shown << shownValue(f.control);
        return shown;
    };
    const QStringList before = inputs();
    bool done = false;
    try {
        buffer_->Calculate();
        RecordToControls();
        // a calculation that would change an input (it solved for another
        // field than the one the case was solved for) is not this case's
        done = inputs() == before;
    } catch (...) {
        done = false;
    }
    if (!done) {
        buffer_->RestoreRecord(kept);
        RecordToControls();
    }
    return done;
}

void TCalcForm::applyHints() {
    const std::pair<QPushButton*, const char*> hints[] = {
        {btnCalc_, "Calculate [Alt][C]"},
        {btnClose_, "Close [Esc]"},
        {btnHelp_, "Help [F1]"},
        {btnPrint_, "Print schedule [Ctrl][P]"},
        {btnCopy_, "Copy to clipboard."},
        {btnReset_, "Set to application's defaults."},
        {btnUndo_, "Undo changes since last calculation."}};
    for (const auto& [button, hint] : hints) {
        button->setToolTip(showButtonHints_ ? QString(hint) : QString());
        button->setAccessibleDescription(hint); // whether hints show or not
    }
}

void TCalcForm::FormShow() {
    if (traits_.questionPages)
        pages_->setCurrentIndex(0);
    else
        pages_->setCurrentWidget(calculatorPage_);
    lastPage_ = 0;
    const char* captions[][2] = {{"rbLastCalc", "Last entered calculation"},
                                 {"rbDefaults", "Defaults"},
                                 {"rbLocal", "Local"},
                                 {"rbGlobal", "Global"},
                                 {"rbPublisher", "Publisher's"}};
    for (const auto& c : captions)
        findChild<QRadioButton*>(c[0])->setText(c[1]);
    bool restored = false;
    runCommand(this, [this, &restored] {
        DefaultsToControls();
        restored = chooseStartValues();
    });
    // the last calculation brought back shows its results too
    if (restored)
        recalculateQuietly();
    RecordToControls();
    applyHints();
    applyFieldAndToolbarHints();
    // the captions and lists as the start values left them: measured again
    fitToScreen(availableArea(this).size());
    for (auto& f : fields_)
        if (f.kind != FieldKind::Result) {
            f.control->setFocus();
            break;
        }
}

void TCalcForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        if (!fitted_)
            fitToScreen(availableArea(this).size());
        if (placedFromStore_)
            keepFrameAt(this, storedCorner_);
        shadeReadOnlyFields(); // those made after the fields too
        FormShow();
    }
}

void TCalcForm::shadeReadOnlyFields() {
    const QPalette& own = palette();
    const auto shade = [&own](QWidget* w) {
        QPalette pal = w->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Base, resultBackground(own, group));
        w->setPalette(pal);
    };
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        if (edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            shade(edit);
    // a text of results (the Refinance analysis)
    for (QPlainTextEdit* text : findChildren<QPlainTextEdit*>())
        if (text->isReadOnly())
            shade(text);
    // results shown as labels (a schedule's totals) stand on the same colour
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->property("result").toBool())
            continue;
        QPalette pal = w->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, QPalette::Window, resultBackground(own, group));
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
}

void TCalcForm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // a palette changed while the window is open (a dark style chosen)
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
        shadeReadOnlyFields();
}

void TCalcForm::btnCalcClick() {
    // the record holds the last calculation; a failed one leaves it so
    const std::any kept = buffer_->KeepRecord();
    const bool done = runCommand(this, [this] {
        ControlsToRecord();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        struct Restore {
            ~Restore() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        buffer_->Calculate();
        RecordToControls();
        buffer_->BecomeLatestOfKind();
        calculated_ = true;
        resultsStale(false);
        beforeReset_.reset();
    });
    if (!done) {
        buffer_->RestoreRecord(kept);
        resultsStale(true);
    }
}

void TCalcForm::btnResetClick() {
    // Undo undoes every change since the last Calc, a Reset too: keep the
    // record as it was before the first Reset since then
    if (!beforeReset_.has_value())
        beforeReset_ = buffer_->KeepRecord();
    runCommand(this, [this] {
        buffer_->ResetRecord();
        buffer_->ResetDefaultsRecord();
        DefaultsToControls();
        const TStartChoice& start = buffer_->StartChoice();
        if (start.LastCalc)
            buffer_->ReadLastCalculation();
        else if (start.Defaults && start.Local)
            buffer_->LoadLocalDefaults();
        else if (start.Defaults && start.Global)
            buffer_->LoadGlobalDefaults();
        RecordToControls();
    });
}

void TCalcForm::btnUndoClick() {
    // back to the last calculation, results and all
    if (beforeReset_.has_value()) {
        buffer_->RestoreRecord(beforeReset_);
        beforeReset_.reset();
    }
    RecordToControls();
    resultsStale(false);
}

void TCalcForm::btnCopyClick() {
    runCommand(this, [this] {
        ControlsToRecord();
        putOnClipboard(buffer_->ClipboardText());
    });
}

void TCalcForm::btnPrintClick() {
    // with no printer installed, the report set-up offers Preview and a PDF file
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        printPreview();
        return;
    }
    runCommand(this, [this] {
        ControlsToRecord();
        printCalculatorReport(*buffer_);
    });
}

void TCalcForm::printPreview() {
    runCommand(this, [this] {
        ControlsToRecord();
        const std::string printer = buffer_->Session().HasSettings()
                                        ? buffer_->Session().Settings().SelectedPrinter()
                                        : "Default Printer";
        const QString written = runReportSystem(
            this, [this](TReportCanvas& canvas) { buffer_->PrintReport(canvas); },
            buffer_->ReportMargins(), printer);
        if (!written.isEmpty())
            showSaved(written);
    });
}

QString TCalcForm::suggestedName() const {
    return windowTitle();
}

QString TCalcForm::suggestedFile(const QString& fallbackFolder, const QString& extension,
                                 bool lastUsed) const {
    const std::string& last = buffer_->Session().LastFolder();
    const QString folder =
        last.empty() || !lastUsed ? fallbackFolder : QString::fromStdString(last);
    // no character a file name cannot hold on the desktops it goes to
    QString name = suggestedName().simplified();
    name.replace(QRegularExpression(R"([\\/:*?"<>|])"), "-");
    if (name.isEmpty())
        return folder;
    return QDir(folder).filePath(name + "." + extension);
}

void TCalcForm::rememberFileFolder(const QString& file) const {
    if (!file.isEmpty())
        buffer_->Session().SetLastFolder(QFileInfo(file).absolutePath().toStdString());
}

void TCalcForm::saveAsPdf() {
    QString path =
        QFileDialog::getSaveFileName(this, "Save as PDF", suggestedFile(QDir::homePath(), "pdf"),
                                     "PDF files (*.pdf);;All files (*)");
    if (path.isEmpty())
        return; // cancelled: nothing is written
    rememberFileFolder(path);
    if (QFileInfo(path).suffix().isEmpty())
        path += ".pdf"; // the file name only; a dotted folder keeps its name
    saveAsPdfTo(path);
}

bool TCalcForm::saveAsPdfTo(const QString& path) {
    const bool saved = runCommand(this, [this, &path] {
        ControlsToRecord();
        printToPdfWithProgress(
            this, [this](TReportCanvas& canvas) { buffer_->PrintReport(canvas); },
            buffer_->ReportMargins(), path.toStdString());
    });
    if (saved)
        showSaved(path);
    return saved;
}

void TCalcForm::showSaved(const QString& path) {
    statusBar()->showMessage("Saved " + QDir::toNativeSeparators(path), 15000);
}

void TCalcForm::addOutputActions(QWidget* menuOrWindow) {
    auto* preview = new QAction("Print Pre&view...", menuOrWindow);
    preview->setObjectName("mnuPrintPreview");
    connect(preview, &QAction::triggered, this, [this] { printPreview(); });
    auto* pdf = new QAction("Save as P&DF...", menuOrWindow);
    pdf->setObjectName("mnuSaveAsPdf");
    connect(pdf, &QAction::triggered, this, [this] { saveAsPdf(); });
    menuOrWindow->addAction(preview);
    menuOrWindow->addAction(pdf);
}

void TCalcForm::btnHelpClick() {
    if (traits_.optionsHelpTopic && pages_->currentWidget() == optionsPage_) {
        showHelp(traits_.optionsHelpTopic);
        return;
    }
    showHelp(helpTopic_);
}

void TCalcForm::PageControl1Change(int index) {
    runCommand(this, [this, index] {
        if (pages_->widget(index) == calculatorPage_ && lastPage_ != index)
            ControlsToDefaults();
        else if (pages_->widget(index) == optionsPage_) {
            DefaultsToControls();
            UpdateOptionsPage();
        }
        // question pages: leaving the Options page for any page stores the defaults
        if (traits_.questionPages && pages_->widget(lastPage_) == optionsPage_ &&
            lastPage_ != index)
            ControlsToDefaults();
    });
    const int from = lastPage_;
    lastPage_ = index;
    pageChanged(from, index);
    // a page that needs more room than the window has gets it (on the
    // screen): nothing it holds is cut, and the other pages keep it
    if (fitted_)
        fitToScreen(availableArea(this).size());
}

void TCalcForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_F1: {
        QWidget* focus = focusWidget();
        const QVariant topic = focus ? focus->property("helpTopic") : QVariant();
        showHelp(topic.isValid() ? topic.toInt() : helpTopic_);
        return;
    }
    case Qt::Key_F9:
        // Calc from anywhere in the window, as the manual says; from the
        // Options page the choices made there are taken first
        if (pages_->currentWidget() == optionsPage_)
            pages_->setCurrentWidget(calculatorPage_);
        btnCalcClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // on a button Enter presses that button; in a field it runs Calc
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget())) {
            button->click();
            return;
        }
        if (pages_->currentWidget() == calculatorPage_) {
            btnCalcClick();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void TCalcForm::closeEvent(QCloseEvent* event) {
    runCommand(this, [this] {
        // leaving from the Options page keeps its choices too
        if (pages_->currentWidget() == optionsPage_)
            ControlsToDefaults();
        if (findChild<QRadioButton*>("rbLastCalc")->isChecked())
            buffer_->WriteLastCalculation();
        if (savePositions_) {
            TStRegIniEx& store = buffer_->Session().Settings();
            store.SetCurrentKey(windowKey().toStdString());
            FormPosition pos{x(), y(), width(), height(), WindowState::Normal};
            SaveFormPosition(pos, store);
            SaveFormSize(pos, store);
            store.Flush();
        }
    });
    buffer_->ReleaseLatestOfKind();
    if (slot_)
        *slot_ = nullptr;
    if (windowsItem_)
        delete windowsItem_.data();
    event->accept();
}

} // namespace quorvant
