/*
 * Splits at each occurrence of the separator with find and substr, and tests bytes against a fixed
 * set of six white-space characters.
 */
#include "zul/split.h"

namespace zul {

void split(const std::string& text, char separator, std::vector<std::string>& out) {
    std::string::size_type begin = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, begin);
        if (end == std::string::npos) {
            out.push_back(text.substr(begin));
            return;
        }
        out.push_back(text.substr(begin, end - begin));
        // begin may reach text.size(), which gives the empty last field.
        begin = end + 1;
    }
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace zul
