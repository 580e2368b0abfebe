#pragma once

#include "calculators/buf_simple_amort.h"

#include <QChartView>
#include <QWidget>

#include <vector>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QDateTimeAxis;
class QGraphicsRectItem;
class QGraphicsTextItem;
class QLabel;
class QLineSeries;
class QScatterSeries;
class QTabBar;
class QValueAxis;

namespace quorvant {

// A chart view that zooms with the wheel, the keys + and - and a rubber band,
// and goes back to its whole range with a double-click or Home. The owner
// says what the whole range is and hears where the pointer is.
class ZoomChartView : public QChartView {
    Q_OBJECT
public:
    explicit ZoomChartView(QChart* chart, QWidget* parent = nullptr);

signals:
    void resetRequested();
    // The pointer over the plot, in the chart's coordinates; left when it
    // leaves the view.
    void pointerMoved(QPointF position);
    void pointerLeft();
    void resized();

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

// The Chart page of the Basic Amortization Schedule window: the balance over
// the payment dates (and, when the buffer holds one, the schedule without the
// changes) above the interest and principal of each fiscal year. The balance
// chart shows the fiscal year of the window's year tab; the pointer over it
// reads the nearest row as the grid shows it.
class ScheduleChartView : public QWidget {
    Q_OBJECT
public:
    ScheduleChartView(TbufSimpleAmort& buffer, QTabBar* years, QWidget* parent = nullptr);

    // Reads the schedule again when it changed since the last reading, now
    // and once more when the event loop next runs.
    void refresh();
    // The x range of the year tab `index` (0: the whole schedule).
    void showYear(int index);
    // Shows the reading of schedule row `row` by its point, as the pointer
    // over it does; -1 hides it.
    void showRow(int row);
    // The reading of schedule row `row`: its date, payment, interest,
    // principal and balance in the grid's forms.
    QString rowText(int row) const;
    // The reading shown now; empty when none.
    QString shownText() const { return shownText_; }
    int shownRow() const { return shownRow_; }

    QChart* balanceChart() const { return balanceChart_; }
    QChart* yearChart() const { return yearChart_; }
    QLineSeries* balanceSeries() const { return balance_; }
    // Null when the buffer has no schedule without changes.
    QLineSeries* baselineSeries() const { return baseline_; }
    QBarSet* interestSet() const { return interest_; }
    QBarSet* principalSet() const { return principal_; }
    QDateTimeAxis* dateAxis() const { return dateAxis_; }
    QBarCategoryAxis* yearAxis() const { return yearAxis_; }
    ZoomChartView* balanceView() const { return balanceView_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildIfChanged();
    void rebuild();
    void buildBalanceChart();
    void buildYearChart();
    void applyFonts();
    // the year labels across, or turned up where they would not fit
    void fitYearLabels();
    // the x and y ranges of the year tab now chosen
    void applyRange();
    // the row nearest the pointer at `position` of the balance chart
    void pointerAt(QPointF position);
    void placeCallout(QPointF anchor);
    // what the schedule is, to know whether it changed
    std::vector<double> fingerprint() const;

    TbufSimpleAmort& buffer_;
    QTabBar* years_;
    QLabel* hint_;
    QLabel* empty_;
    QChart* balanceChart_;
    QChart* yearChart_;
    ZoomChartView* balanceView_;
    ZoomChartView* yearView_;
    QLineSeries* balance_ = nullptr;
    QLineSeries* baseline_ = nullptr;
    QScatterSeries* marker_ = nullptr;
    QBarSet* interest_ = nullptr;
    QBarSet* principal_ = nullptr;
    QDateTimeAxis* dateAxis_ = nullptr;
    QValueAxis* balanceAxis_ = nullptr;
    QBarCategoryAxis* yearAxis_ = nullptr;
    QValueAxis* amountAxis_ = nullptr;
    QGraphicsRectItem* callout_ = nullptr;
    QGraphicsTextItem* calloutText_ = nullptr;
    std::vector<TFiscalYear> fiscalYears_;
    std::vector<double> shownSchedule_;
    QString shownText_;
    int shownRow_ = -1;
    bool built_ = false;
    bool checkPending_ = false;
};

} // namespace quorvant
