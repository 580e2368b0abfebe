#pragma once

#include <QDialog>

#include <cstdint>

class QComboBox;

namespace quorvant {

// The "Loan Settings" dialog of the schedule window: the amortizing method, the
// rate basis and how points are paid.
class TAmortSimpleSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TAmortSimpleSettingsForm(QWidget* parent = nullptr);

    // Before showing; points are paid 1 With Origination .. 3 Amortized.
    void SetChoices(std::uint8_t method, std::uint8_t pointsHow, std::uint8_t rateBasis);
    // After OK.
    std::uint8_t Method() const;
    std::uint8_t PointsHow() const;
    std::uint8_t RateBasis() const;

private:
    QComboBox* cbxAmortMthd_;
    QComboBox* cbxRateBasis_;
    QComboBox* cbxPointsAre_;
};

} // namespace quorvant
