// Everything that is ticked once per frame (the scene manager calls every registered ticker).
#ifndef ZUL_TICKER_H
#define ZUL_TICKER_H

namespace zul {

class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void tick() = 0;
};

}  // namespace zul

#endif
