/*
 * Keeps the AI trace target in an atomic pointer, so that it can be swapped while other threads
 * trace; a null pointer sends trace output to standard output.
 */
#include "ai/trace.h"

#include <atomic>
#include <iostream>

namespace ai {

namespace {
std::atomic<std::ostream*> trace_stream{nullptr};
}

std::ostream& trace() {
    std::ostream* stream = trace_stream.load();
    return stream != nullptr ? *stream : std::cout;
}

void set_trace_stream(std::ostream* stream) { trace_stream.store(stream); }

}  // namespace ai
