// A small positional formatter for log messages and texts: "%1%", "%2%" ... are replaced by
// the values fed with operator%, "%%" stands for one '%'. Missing values leave their
// placeholder empty; surplus values are ignored.
#ifndef ZUL_FORMAT_H
#define ZUL_FORMAT_H

#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zul {

class Format {
public:
    explicit Format(std::string pattern) : pattern_(std::move(pattern)) {}

    template <class T>
    Format& operator%(const T& value) {
        std::ostringstream out;
        out << value;
        args_.push_back(out.str());
        return *this;
    }

    std::string str() const;

private:
    std::string pattern_;
    std::vector<std::string> args_;
};

inline std::ostream& operator<<(std::ostream& out, const Format& f) { return out << f.str(); }

}  // namespace zul

#endif
