// For targets that link the support library: its log silenced as well (see qvfuzz::quiet).
// Apart from fuzz_support.h because the agents' target links no support-library object.
#ifndef QV_FUZZ_QUIET_LOG_H
#define QV_FUZZ_QUIET_LOG_H

#include "zul/log.h"

namespace qvfuzz {

inline void quiet_log() {
    zul::get_log().enabled = false;
    zul::get_err_log().enabled = false;
}

}  // namespace qvfuzz

#endif
