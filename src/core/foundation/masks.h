#pragma once

#include <string>
#include <string_view>

namespace quorvant {

// The picture masks of the numeric entry fields. One instance lives for the
// run; the country code (a telephone-style code) comes from the user's locale.
class TMasks {
public:
    // `shortDatePicture` is the locale's short date picture, such as "M/d/yy".
    explicit TMasks(int countryCode = 1, std::string shortDatePicture = "MM/dd/yyyy");

    int CountryCode() const { return countryCode_; }
    std::string MoneyMask() const;
    std::string RateMask() const { return "##.####"; }
    std::string CountMask() const { return "999,999"; }
    std::string DateMask(bool forceCentury) const;

    // The masks a window keeps when the country code is 1.
    static constexpr std::string_view DesignMoneyMask = "$###,###,###.##";
    static constexpr std::string_view DesignRateMask = "##.####";
    static constexpr std::string_view DesignCountMask = "ii,iii";

private:
    int countryCode_;
    std::string datePicture_;
};

// The telephone-style country code of an ISO 3166 territory code ("US" 1,
// "DE" 49 ...); 1 for territories the masks do not distinguish.
int countryCodeForTerritory(std::string_view iso3166);

} // namespace quorvant
