// A guard for a scope: runs an enter function when it is entered and an exit function when it
// is destroyed. A standard exception thrown by the enter function becomes an Error line of the
// log ("Context exception : <text>") and then goes on to the caller as a std::exception with
// the same text; exceptions of other types pass through unchanged and unlogged. Because the
// context counts as entered before the enter function runs, the exit function also runs when
// the enter function threw. A context is used on one thread.
//
//     zul::detail::Context<> guard([&] { army.lock(); }, [&] { army.unlock(); });
//     guard.enter();
#ifndef ZUL_CONTEXT_H
#define ZUL_CONTEXT_H

#include <exception>
#include <functional>

namespace zul {
namespace detail {

class ContextBase {
public:
    virtual void enter() = 0;
    virtual ~ContextBase() = default;
};

// Logs the caught exception's text at Error and throws a std::exception carrying that text.
struct DefaultExceptHandler {
    [[noreturn]] void operator()(const std::exception& e) const;
};

template <class Enter = std::function<void()>, class Exit = std::function<void()>,
          class Handler = DefaultExceptHandler>
class Context : public ContextBase {
public:
    Context(Enter enterFunction, Exit exitFunction)
        : enter_(std::move(enterFunction)), exit_(std::move(exitFunction)) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // Runs the exit function when the context was entered. The exit function must not throw.
    ~Context() override {
        if (entered_)
            exit_();
    }

    // Runs the enter function the first time; later calls do nothing.
    void enter() override {
        if (entered_)
            return;
        entered_ = true;
        try {
            enter_();
        } catch (const std::exception& e) {
            handler_(e);
        }
    }

    bool isEntered() const { return entered_; }

private:
    bool entered_ = false;
    Enter enter_;
    Exit exit_;
    Handler handler_;
};

}  // namespace detail
}  // namespace zul

#endif
