#include "ui/amortization/schedule_chart_view.h"

#include "core/foundation/text_forms.h"
#include "ui/framework/field_binding.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QTabBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace quorvant {

namespace {

// Series colours: they print and read on a light or a dark page alike.
const QColor BalanceColor(31, 95, 168);
const QColor BaselineColor(128, 128, 128);
const QColor PrincipalColor(79, 129, 189);
const QColor InterestColor(192, 80, 77);

qreal timeOf(Date date) {
    return static_cast<qreal>(qdateOf(date).startOfDay().toMSecsSinceEpoch());
}

} // namespace

// ---------------------------------------------------------------------------
// Zooming view.

ZoomChartView::ZoomChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
    setRubberBand(QChartView::RectangleRubberBand);
    setRenderHint(QPainter::Antialiasing);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 120);
}

void ZoomChartView::wheelEvent(QWheelEvent* event) {
    const int steps = event->angleDelta().y();
    if (steps == 0)
        return;
    // the value under the pointer stays where it is
    const qreal factor = steps > 0 ? 1.25 : 0.8;
    const QRectF area = chart()->plotArea();
    QPointF at = chart()->mapFromScene(mapToScene(event->position().toPoint()));
    if (!area.contains(at))
        at = area.center();
    chart()->zoomIn(QRectF(at.x() - (at.x() - area.left()) / factor,
                           at.y() - (at.y() - area.top()) / factor, area.width() / factor,
                           area.height() / factor));
    event->accept();
}

void ZoomChartView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        chart()->zoom(1.25);
        break;
    case Qt::Key_Minus:
        chart()->zoom(0.8);
        break;
    case Qt::Key_Left:
        chart()->scroll(-chart()->plotArea().width() / 10, 0);
        break;
    case Qt::Key_Right:
        chart()->scroll(chart()->plotArea().width() / 10, 0);
        break;
    case Qt::Key_Home:
    case Qt::Key_0:
        emit resetRequested();
        break;
    default:
        QChartView::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ZoomChartView::mouseDoubleClickEvent(QMouseEvent* event) {
    emit resetRequested();
    event->accept();
}

void ZoomChartView::mouseMoveEvent(QMouseEvent* event) {
    QChartView::mouseMoveEvent(event);
    emit pointerMoved(chart()->mapFromScene(mapToScene(event->position().toPoint())));
}

void ZoomChartView::leaveEvent(QEvent* event) {
    QChartView::leaveEvent(event);
    emit pointerLeft();
}

void ZoomChartView::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    // about one date label per 120 pixels
    for (QAbstractAxis* axis : chart()->axes(Qt::Horizontal))
        if (auto* dates = qobject_cast<QDateTimeAxis*>(axis))
            dates->setTickCount(std::clamp(width() / 120, 3, 13));
    emit resized();
}

// ---------------------------------------------------------------------------
// The page.

ScheduleChartView::ScheduleChartView(TbufSimpleAmort& buffer, QTabBar* years, QWidget* parent)
    : QWidget(parent), buffer_(buffer), years_(years) {
    setObjectName("pgChart");
    hint_ = new QLabel(this);
    hint_->setObjectName("lChartReading");
    hint_->setWordWrap(true);
    hint_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    empty_ = new QLabel("Press Calc to build the schedule.", this);
    empty_->setObjectName("lChartEmpty");
    empty_->setAlignment(Qt::AlignCenter);

    balanceChart_ = new QChart;
    balanceChart_->setObjectName("chtBalance");
    balanceChart_->setTitle("Balance");
    balanceChart_->setLocalizeNumbers(true);
    balanceView_ = new ZoomChartView(balanceChart_, this);
    balanceView_->setObjectName("chvBalance");
    balanceView_->setAccessibleName("Balance chart");
    balanceView_->setAccessibleDescription(
        "The balance over the payment dates. Point at the line to read a row; the wheel, + and "
        "- or a dragged box zoom, Home or a double-click shows the whole range again.");
    connect(balanceView_, &ZoomChartView::resetRequested, this, [this] {
        balanceChart_->zoomReset();
        applyRange();
    });
    connect(balanceView_, &ZoomChartView::pointerMoved, this,
            [this](QPointF position) { pointerAt(position); });
    connect(balanceView_, &ZoomChartView::pointerLeft, this, [this] { showRow(-1); });

    yearChart_ = new QChart;
    yearChart_->setObjectName("chtYears");
    yearChart_->setTitle("Interest and principal paid per fiscal year");
    yearChart_->setLocalizeNumbers(true);
    yearView_ = new ZoomChartView(yearChart_, this);
    yearView_->setObjectName("chvYears");
    yearView_->setRubberBand(QChartView::NoRubberBand);
    yearView_->setAccessibleName("Fiscal years chart");
    yearView_->setAccessibleDescription("The interest and the principal paid in each fiscal "
                                        "year; click a year's bar to show that year.");
    connect(yearView_, &ZoomChartView::resetRequested, this, [this] { yearChart_->zoomReset(); });
    connect(yearView_, &ZoomChartView::resized, this, [this] { fitYearLabels(); });
    // each chart fills its view
    for (QChart* chart : {balanceChart_, yearChart_}) {
        chart->layout()->setContentsMargins(0, 0, 0, 0);
        chart->setBackgroundRoundness(0);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint_);
    layout->addWidget(empty_, 1);
    layout->addWidget(balanceView_, 3);
    layout->addWidget(yearView_, 2);

    connect(years_, &QTabBar::currentChanged, this, [this](int index) { showYear(index); });
    applyFonts();
}

std::vector<double> ScheduleChartView::fingerprint() const {
    double dates = 0, balances = 0, flows = 0, baseline = 0;
    for (const TschFlexRow& row : buffer_.Schedule.Rows) {
        dates += row.Date;
        balances += row.Balance;
        flows += row.Payment + 3 * row.Interest;
    }
    for (const TschFlexRow& row : buffer_.Schedule.BaselineRows)
        baseline += row.Balance + row.Date;
    return {static_cast<double>(buffer_.Schedule.Rows.size()),
            static_cast<double>(buffer_.Schedule.BaselineRows.size()),
            static_cast<double>(buffer_.FiscalStartMonth()),
            dates,
            balances,
            flows,
            baseline};
}

void ScheduleChartView::refresh() {
    rebuildIfChanged();
    // the window hides a schedule before it drops its rows: look again once
    // the command is done
    if (!checkPending_) {
        checkPending_ = true;
        QTimer::singleShot(0, this, [this] {
            checkPending_ = false;
            rebuildIfChanged();
        });
    }
}

void ScheduleChartView::rebuildIfChanged() {
    std::vector<double> now = fingerprint();
    if (built_ && now == shownSchedule_)
        return;
    shownSchedule_ = std::move(now);
    rebuild();
}

void ScheduleChartView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    rebuildIfChanged();
}

void ScheduleChartView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        applyFonts();
}

void ScheduleChartView::rebuild() {
    built_ = true;
    showRow(-1);
    const bool any = buffer_.HasSchedule();
    empty_->setVisible(!any);
    balanceView_->setVisible(any);
    yearView_->setVisible(any);
    hint_->setVisible(any);
    fiscalYears_ = buffer_.FiscalYears();
    buildBalanceChart();
    buildYearChart();
    applyFonts();
    applyRange();
}

void ScheduleChartView::buildBalanceChart() {
    QChart* chart = balanceChart_;
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    balance_ = baseline_ = nullptr;
    marker_ = nullptr;

    dateAxis_ = new QDateTimeAxis(chart);
    dateAxis_->setObjectName("axDates");
    dateAxis_->setTickCount(std::clamp(balanceView_->width() / 120, 3, 13));
    balanceAxis_ = new QValueAxis(chart);
    balanceAxis_->setObjectName("axBalance");
    balanceAxis_->setLabelFormat("%.0f");
    chart->addAxis(dateAxis_, Qt::AlignBottom);
    chart->addAxis(balanceAxis_, Qt::AlignLeft);
    connect(dateAxis_, &QDateTimeAxis::rangeChanged, this, [this](QDateTime min, QDateTime max) {
        const qint64 days = min.daysTo(max);
        dateAxis_->setFormat(days > 3 * 366  ? QString("yyyy")
                             : days > 4 * 31 ? QString("MMM yyyy")
                                             : QLocale().dateFormat(QLocale::ShortFormat));
    });

    auto addLine = [&](const TbufSimpleAmort::RowList& rows, const QString& name) {
        auto* series = new QLineSeries(chart);
        series->setName(name);
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(rows.size()));
        for (const TschFlexRow& row : rows)
            points.append(QPointF(timeOf(row.Date), row.Balance));
        series->replace(points);
        chart->addSeries(series);
        series->attachAxis(dateAxis_);
        series->attachAxis(balanceAxis_);
        return series;
    };
    if (!buffer_.Schedule.BaselineRows.empty()) {
        baseline_ = addLine(buffer_.Schedule.BaselineRows, "Without changes");
        baseline_->setObjectName("serBaseline");
        QPen pen(BaselineColor, 2, Qt::DashLine);
        baseline_->setPen(pen);
    }
    balance_ = addLine(buffer_.Schedule.Rows, "Balance");
    balance_->setObjectName("serBalance");
    balance_->setPen(QPen(BalanceColor, 2));

    marker_ = new QScatterSeries(chart);
    marker_->setObjectName("serShownRow");
    marker_->setMarkerSize(10);
    marker_->setColor(BalanceColor);
    marker_->setBorderColor(Qt::white);
    chart->addSeries(marker_);
    marker_->attachAxis(dateAxis_);
    marker_->attachAxis(balanceAxis_);
    for (QLegendMarker* m : chart->legend()->markers(marker_))
        m->setVisible(false);
    // a legend only where there are two lines to tell apart
    chart->legend()->setVisible(baseline_ != nullptr);
    chart->legend()->setAlignment(Qt::AlignTop);

    if (!callout_) {
        callout_ = new QGraphicsRectItem(chart);
        callout_->setZValue(20);
        calloutText_ = new QGraphicsTextItem(callout_);
    }
    callout_->hide();
}

void ScheduleChartView::buildYearChart() {
    QChart* chart = yearChart_;
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    interest_ = principal_ = nullptr;

    const std::vector<TYearTotals> totals = buffer_.YearTotals();
    principal_ = new QBarSet("Principal", chart);
    principal_->setObjectName("barPrincipal");
    principal_->setColor(PrincipalColor);
    principal_->setSelectedColor(PrincipalColor.darker(160));
    interest_ = new QBarSet("Interest", chart);
    interest_->setObjectName("barInterest");
    interest_->setColor(InterestColor);
    interest_->setSelectedColor(InterestColor.darker(160));
    QStringList labels;
    double tallest = 0;
    for (const TYearTotals& t : totals) {
        principal_->append(MoneyToFloat(t.principal));
        interest_->append(MoneyToFloat(t.interest));
        labels << QString::number(t.year.label);
        tallest = std::max(tallest, MoneyToFloat(t.principal) + MoneyToFloat(t.interest));
    }
    auto* series = new QStackedBarSeries(chart);
    series->setObjectName("serYears");
    series->setBarWidth(0.7);
    series->append(principal_);
    series->append(interest_);
    chart->addSeries(series);
    yearAxis_ = new QBarCategoryAxis(chart);
    yearAxis_->setObjectName("axYears");
    yearAxis_->append(labels);
    yearAxis_->setTruncateLabels(false);
    amountAxis_ = new QValueAxis(chart);
    amountAxis_->setObjectName("axAmounts");
    amountAxis_->setLabelFormat("%.0f");
    amountAxis_->setRange(0, std::max(1.0, tallest));
    amountAxis_->applyNiceNumbers();
    fitYearLabels();
    chart->addAxis(yearAxis_, Qt::AlignBottom);
    chart->addAxis(amountAxis_, Qt::AlignLeft);
    series->attachAxis(yearAxis_);
    series->attachAxis(amountAxis_);
    chart->legend()->setAlignment(Qt::AlignTop);

    // a year's sums by its bar; a click shows that year
    connect(series, &QStackedBarSeries::hovered, this, [this, totals](bool on, int index) {
        if (!on || index < 0 || index >= static_cast<int>(totals.size())) {
            QToolTip::hideText();
            return;
        }
        const TYearTotals& t = totals[static_cast<std::size_t>(index)];
        const TNumberFormat& f = buffer_.Session().Format();
        QToolTip::showText(
            QCursor::pos(),
            QString("Fiscal year %1\nInterest: %2\nPrincipal: %3")
                .arg(t.year.label)
                .arg(QString::fromStdString(f.number(MoneyToExtended(t.interest), 2)),
                     QString::fromStdString(f.number(MoneyToExtended(t.principal), 2))),
            yearView_);
    });
    connect(series, &QStackedBarSeries::clicked, this, [this](int index) {
        if (years_ && index + 1 < years_->count())
            years_->setCurrentIndex(index + 1);
    });
}

void ScheduleChartView::fitYearLabels() {
    if (!yearAxis_ || yearAxis_->count() == 0)
        return;
    // the plot is the view less the amount labels and the margins
    const QFontMetrics metrics(font());
    const qreal plot = yearView_->width() - metrics.horizontalAdvance("8,888,888") - 40;
    const qreal slot = plot / yearAxis_->count();
    yearAxis_->setLabelsAngle(slot < metrics.horizontalAdvance("8888") + 6 ? -90 : 0);
}

void ScheduleChartView::applyFonts() {
    const QFont text = font();
    QFont title = text;
    title.setBold(true);
    const QPalette pal = palette();
    for (QChart* chart : {balanceChart_, yearChart_}) {
        chart->setTitleFont(title);
        chart->setTitleBrush(pal.windowText());
        chart->setBackgroundBrush(pal.base());
        chart->legend()->setFont(text);
        chart->legend()->setLabelColor(pal.text().color());
        for (QAbstractAxis* axis : chart->axes()) {
            axis->setLabelsFont(text);
            axis->setLabelsBrush(pal.text());
            axis->setGridLineColor(pal.mid().color());
            axis->setLinePenColor(pal.text().color());
        }
    }
    fitYearLabels();
    if (calloutText_) {
        calloutText_->setFont(text);
        calloutText_->setDefaultTextColor(pal.toolTipText().color());
        callout_->setBrush(pal.toolTipBase());
        callout_->setPen(QPen(pal.toolTipText().color(), 1));
    }
}

void ScheduleChartView::applyRange() {
    if (!buffer_.HasSchedule() || !balance_)
        return;
    const int index = years_ ? years_->currentIndex() : 0;
    qreal from = timeOf(buffer_.Schedule.Rows.front().Date),
          to = timeOf(buffer_.Schedule.Rows.back().Date);
    if (index > 0 && index <= static_cast<int>(fiscalYears_.size())) {
        const TFiscalYear& y = fiscalYears_[static_cast<std::size_t>(index - 1)];
        from = timeOf(DMYtoDate(1, y.startMonth, y.startYear));
        to = timeOf(DMYtoDate(1, y.startMonth, y.startYear + 1));
    }
    if (to <= from)
        to = from + 86400000.0;
    // the balances in that range, and the points either side of it, which
    // draw the line into the range
    double low = 0, high = 0;
    bool any = false;
    for (const QLineSeries* series : {balance_, baseline_}) {
        if (!series)
            continue;
        const QList<QPointF> points = series->points();
        for (qsizetype i = 0; i < points.size(); ++i) {
            const bool inside = points[i].x() >= from && points[i].x() <= to;
            const bool next =
                i + 1 < points.size() && points[i + 1].x() >= from && points[i].x() < from;
            if (!inside && !next)
                continue;
            low = any ? std::min(low, points[i].y()) : points[i].y();
            high = any ? std::max(high, points[i].y()) : points[i].y();
            any = true;
        }
    }
    if (index <= 0)
        low = std::min(0.0, low);
    if (high - low < 1) {
        low -= 1;
        high += 1;
    }
    const double margin = index <= 0 ? 0 : (high - low) * 0.05;
    dateAxis_->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(from)),
                        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(to)));
    balanceAxis_->setRange(index <= 0 ? low : std::max(0.0, low - margin), high + margin);
    balanceAxis_->applyNiceNumbers();
    // the year's bars stand out
    if (interest_ && principal_) {
        interest_->deselectAllBars();
        principal_->deselectAllBars();
        if (index > 0) {
            interest_->selectBar(index - 1);
            principal_->selectBar(index - 1);
        }
    }
}

void ScheduleChartView::showYear(int index) {
    Q_UNUSED(index);
    showRow(-1);
    if (!built_)
        return;
    balanceChart_->zoomReset();
    applyRange();
}

QString ScheduleChartView::rowText(int row) const {
    if (row < 0 || row >= static_cast<int>(buffer_.Schedule.Rows.size()))
        return {};
    const TschFlexRow& r = buffer_.Schedule.Rows[static_cast<std::size_t>(row)];
    const TNumberFormat& f = buffer_.Session().Format();
    auto money = [&](double value) { return QString::fromStdString(f.number(value, 2)); };
    return QString("%1 (#/YR %2)\nPayment: %3\nInterest: %4\nPrincipal: %5\nBalance: %6")
        .arg(QString::fromStdString(buffer_.RowDateText(r)), QString::fromStdString(r.Label),
             money(r.Payment), money(r.Interest), money(r.Principal), money(r.Balance));
}

void ScheduleChartView::pointerAt(QPointF position) {
    if (!balance_ || !buffer_.HasSchedule() || !balanceChart_->plotArea().contains(position)) {
        showRow(-1);
        return;
    }
    const qreal time = balanceChart_->mapToValue(position, balance_).x();
    // the row whose date is nearest the pointer
    const auto& rows = buffer_.Schedule.Rows;
    auto it = std::lower_bound(rows.begin(), rows.end(), time,
                               [](const TschFlexRow& r, qreal t) { return timeOf(r.Date) < t; });
    int row = static_cast<int>(it - rows.begin());
    if (row >= static_cast<int>(rows.size()) ||
        (row > 0 && time - timeOf(rows[static_cast<std::size_t>(row - 1)].Date) <
                        timeOf(rows[static_cast<std::size_t>(row)].Date) - time))
        row -= 1;
    showRow(row);
}

void ScheduleChartView::showRow(int row) {
    const QString text = rowText(row);
    if (text.isEmpty() || !marker_) {
        shownRow_ = -1;
        shownText_.clear();
        if (marker_)
            marker_->clear();
        if (callout_)
            callout_->hide();
        hint_->setText("Point at the balance line to read a payment. Zoom with the wheel, + and "
                       "- or a dragged box; Home or a double-click shows the whole range.");
        return;
    }
    shownRow_ = row;
    shownText_ = text;
    const TschFlexRow& r = buffer_.Schedule.Rows[static_cast<std::size_t>(row)];
    const QPointF value(timeOf(r.Date), r.Balance);
    marker_->clear();
    marker_->append(value);
    hint_->setText(QString(text).replace('\n', QStringLiteral("    ")));
    calloutText_->setPlainText(text);
    placeCallout(balanceChart_->mapToPosition(value, balance_));
}

void ScheduleChartView::placeCallout(QPointF anchor) {
    const QRectF area = balanceChart_->plotArea();
    const QRectF box = calloutText_->boundingRect();
    const qreal gap = 12;
    // right of and above the point, turned over where the plot ends
    QPointF at(anchor.x() + gap, anchor.y() - gap - box.height());
    if (at.x() + box.width() > area.right())
        at.setX(anchor.x() - gap - box.width());
    if (at.y() < area.top())
        at.setY(anchor.y() + gap);
    at.setX(std::max(at.x(), area.left()));
    at.setY(std::min(at.y(), area.bottom() - box.height()));
    callout_->setRect(box);
    callout_->setPos(at);
    callout_->setVisible(area.contains(anchor));
}

} // namespace quorvant
