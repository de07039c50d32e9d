#include "common/numbers.h"

#include <cctype>
#include <climits>
#include <cstdlib>

std::string Numbers::changeIntToString(int value) { return std::to_string(value); }

std::string Numbers::int2str(const int& value) { return std::to_string(value); }

int Numbers::range_random(int a, int b) {
    // A reversed or single-value range must not divide by zero or a negative span.
    const int span = b - a + 1;
    if (span <= 0)
        return a;
    return a + std::rand() % span;
}

int Numbers::parseId(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX; // out of range: clamp rather than wrap
    }
    return static_cast<int>(negative ? -value : value);
}
