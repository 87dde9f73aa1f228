// Whether this test program is built with a sanitizer: such builds run several times slower,
// and bounds on how long something may take are widened there.
#ifndef QV_TESTS_SUPPORT_SANITIZED_H
#define QV_TESTS_SUPPORT_SANITIZED_H

namespace qvtest {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

}  // namespace qvtest

#endif
