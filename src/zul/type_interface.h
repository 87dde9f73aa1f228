// A base that gives an object one fixed value of a type, its code: the kind of object it is,
// as the objects that share one interface tell themselves apart.
//
//     class EvilAlignment : public Alignment { EvilAlignment() : Alignment(1) {} ... };
//     int code = alignment.getType();
#ifndef ZUL_TYPE_INTERFACE_H
#define ZUL_TYPE_INTERFACE_H

namespace zul {

template <class T>
class TypeInterface {
public:
    explicit TypeInterface(T type) : type_(type) {}
    virtual ~TypeInterface() = default;

    T getType() const { return type_; }

private:
    T type_;
};

}  // namespace zul

#endif
