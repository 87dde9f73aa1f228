// A base that holds an object's name.
#ifndef ZUL_HAS_NAME_H
#define ZUL_HAS_NAME_H

#include <string>
#include <utility>

namespace zul {

class HasName {
public:
    explicit HasName(std::string name = std::string()) : name_(std::move(name)) {}

    const std::string& getName() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

private:
    std::string name_;
};

}  // namespace zul

#endif
