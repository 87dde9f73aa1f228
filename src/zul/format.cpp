/*
 * Expands "%N%" into the N-th fed value and "%%" into '%', copying a '%' that starts no complete
 * placeholder.
 */
#include "zul/format.h"

namespace zul {

std::string Format::str() const {
    std::string out;
    out.reserve(pattern_.size() + 16);
    for (std::size_t i = 0; i < pattern_.size(); ++i) {
        char c = pattern_[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < pattern_.size() && pattern_[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        std::size_t index = 0;
        // Reading stops once the index reaches 100000, so a longer number is copied as text with
        // its '%'.
        while (j < pattern_.size() && pattern_[j] >= '0' && pattern_[j] <= '9' && index < 100000)
            index = index * 10 + static_cast<std::size_t>(pattern_[j++] - '0');
        if (j > i + 1 && j < pattern_.size() && pattern_[j] == '%') {
            // An index of 0, or one past the fed values, drops the placeholder.
            if (index >= 1 && index <= args_.size())
                out += args_[index - 1];
            i = j;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace zul
