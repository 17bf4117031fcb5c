#pragma once

#include <locale>
#include <string>

// Makes the process's global C++ locale use Brazilian number punctuation (decimal comma, thousands point) while
// it lives, and restores the previous global locale after: text conversions must not depend on it.
class LocaleBrasileiro {
public:
    LocaleBrasileiro() : anterior_(std::locale::global(std::locale(std::locale::classic(), new VirgulaDecimal))) {}
    ~LocaleBrasileiro() { std::locale::global(anterior_); }
    LocaleBrasileiro(const LocaleBrasileiro&) = delete;
    LocaleBrasileiro& operator=(const LocaleBrasileiro&) = delete;

private:
    // The locale owns its facets: it deletes this one when its last copy goes.
    struct VirgulaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    std::locale anterior_;
};
