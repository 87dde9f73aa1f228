// Where the army AI writes its tracing ("AI moveArmy() ...", "AI targetScore: ..."): plain
// lines on the process's standard output, beside the agents library's own lines. Nothing reads
// them; a benchmark or test may point them elsewhere (null: standard output again).
#ifndef QV_AI_TRACE_H
#define QV_AI_TRACE_H

#include <ostream>

namespace ai {

std::ostream& trace();
void set_trace_stream(std::ostream* stream);

}  // namespace ai

#endif
