// The desktop locale, on ICU.
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>

#include <memory>
#include <string_view>

#include "engine/services/locale.h"

namespace engine {

namespace {

std::string Utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

// ICU takes any name, but formats dates of a language it has no data for by reading past its
// tables: an unknown name gets the POSIX conventions instead.
icu::Locale Usable(const std::string& name) {
    const icu::Locale wanted = name.empty() ? icu::Locale::getDefault() : icu::Locale(name.c_str());
    return KnownLocale(wanted.getName()) ? wanted : icu::Locale("en_US_POSIX");
}

class IcuLocale : public Locale {
public:
    explicit IcuLocale(const std::string& name) : locale_(Usable(name)) {
        UErrorCode status = U_ZERO_ERROR;
        icu::DecimalFormatSymbols dfs(locale_, status);
        if (U_SUCCESS(status)) {
            using S = icu::DecimalFormatSymbols;
            symbols_.decimal = Utf8(dfs.getSymbol(S::kDecimalSeparatorSymbol));
            symbols_.group = Utf8(dfs.getSymbol(S::kGroupingSeparatorSymbol));
            symbols_.minus = Utf8(dfs.getSymbol(S::kMinusSignSymbol));
            symbols_.plus = Utf8(dfs.getSymbol(S::kPlusSignSymbol));
            symbols_.nan = Utf8(dfs.getSymbol(S::kNaNSymbol));
            symbols_.infinity = Utf8(dfs.getSymbol(S::kInfinitySymbol));
            symbols_.exponent = Utf8(dfs.getSymbol(S::kExponentialSymbol));
        }
        status = U_ZERO_ERROR;
        number_.reset(icu::NumberFormat::createInstance(locale_, status));
        if (U_FAILURE(status)) number_.reset();
        if (number_) {
            number_->setGroupingUsed(true);
            number_->setMaximumFractionDigits(0);
        }
        date_.reset(icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort,
                                                            icu::DateFormat::kMedium, locale_));
    }

    std::string name() const override { return locale_.getName(); }
    const Symbols& symbols() const override { return symbols_; }

    std::string FormatGrouped(int64_t value) const override {
        // Without a formatter the digits come out ungrouped, 1234567 as "1234567" instead of
        // "1,234,567".
        if (!number_) return std::to_string(value);
        icu::UnicodeString out;
        number_->format(static_cast<int64_t>(value), out);
        return Utf8(out);
    }

    std::string NowText() const override {
        if (!date_) return {};
        icu::UnicodeString out;
        date_->format(icu::Calendar::getNow(), out);
        return Utf8(out);
    }

private:
    icu::Locale locale_;
    Symbols symbols_;
    std::unique_ptr<icu::NumberFormat> number_;
    std::unique_ptr<icu::DateFormat> date_;
};

}  // namespace

bool KnownLocale(const std::string& name) {
    const icu::Locale wanted(name.c_str());
    if (name.empty() || wanted.isBogus() || !*wanted.getLanguage()) return false;
    // By the installed locales' names ("ko", "ko_KR", "zh_Hant_TW"): making a Locale of each of
    // the eight hundred costs more than the rest of the start-up's locale work together.
    const std::string_view language = wanted.getLanguage();
    for (int32_t i = 0, n = uloc_countAvailable(); i < n; ++i) {
        const std::string_view id = uloc_getAvailable(i);
        if (id.substr(0, id.find('_')) == language) return true;
    }
    return false;
}

std::unique_ptr<Locale> MakeSystemLocale(const std::string& name) {
    return std::make_unique<IcuLocale>(name);
}

}  // namespace engine
