// The web build's locale: the browser's Intl behind the engine's locale interface. It answers the
// engine's one locale entry point, so the engine asks for a locale the same way on every platform.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/services/locale.h"

extern "C" {
// Implemented in intl_locale.js; each returns a string from malloc that the caller frees.
char* choseong_intl_describe(const char* name);
char* choseong_intl_grouped(const char* tag, const char* value);
char* choseong_intl_now(const char* tag);
}

namespace engine {

namespace {

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

class IntlLocale : public Locale {
public:
    explicit IntlLocale(const std::string& name) {
        auto j = nlohmann::json::parse(Take(choseong_intl_describe(name.c_str())), nullptr, false);
        if (!j.is_object()) return;
        auto get = [&j](const char* key, std::string& out) {
            if (j.contains(key) && j[key].is_string() && !j[key].get<std::string>().empty())
                out = j[key].get<std::string>();
        };
        get("tag", tag_);
        get("decimal", symbols_.decimal);
        get("group", symbols_.group);
        get("minus", symbols_.minus);
        get("plus", symbols_.plus);
        get("nan", symbols_.nan);
        get("infinity", symbols_.infinity);
        get("exponent", symbols_.exponent);
    }

    // ICU's form of the name ("ko_KR"), as the desktop reports it.
    std::string name() const override {
        std::string n = tag_;
        for (char& c : n)
            if (c == '-') c = '_';
        return n;
    }
    const Symbols& symbols() const override { return symbols_; }

    std::string FormatGrouped(int64_t value) const override {
        std::string out = Take(choseong_intl_grouped(tag_.c_str(), std::to_string(value).c_str()));
        return out.empty() ? std::to_string(value) : out;
    }

    std::string NowText() const override { return Take(choseong_intl_now(tag_.c_str())); }

private:
    std::string tag_ = "en-US";
    Symbols symbols_;
};

}  // namespace

// The browser's Intl falls back by itself for a tag it does not know.
bool KnownLocale(const std::string& name) { return !name.empty(); }

std::unique_ptr<Locale> MakeSystemLocale(const std::string& name) {
    return std::make_unique<IntlLocale>(name);
}

}  // namespace engine
