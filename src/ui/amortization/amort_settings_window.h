#pragma once

#include "core/foundation/loan_codes.h"

#include <QDialog>

class QComboBox;

namespace quorvant {

// The "Loan Settings" dialog of the schedule window: the amortizing method, the
// rate basis and how points are paid.
class TAmortSimpleSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TAmortSimpleSettingsForm(QWidget* parent = nullptr);

    // Before showing.
    void SetChoices(AmortizingMethod method, PointsPaid pointsHow, quorvant::RateBasis rateBasis);
    // After OK.
    AmortizingMethod Method() const;
    PointsPaid PointsHow() const;
    quorvant::RateBasis RateBasis() const;

private:
    QComboBox* cbxAmortMthd_;
    QComboBox* cbxRateBasis_;
    QComboBox* cbxPointsAre_;
};

} // namespace quorvant
