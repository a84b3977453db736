#pragma once

// Hand-overs between threads that a library orders with its own locks, told
// to the thread sanitizer. Libraries that come uninstrumented (libpulse, Qt)
// are ignored by the sanitizer in the tests' builds, their locking included,
// so what our code hands across through them would look unordered. What a
// thread did before HandOverSent(tag) happens, for the sanitizer, before what
// another thread does after HandOverReceived(tag) on the same tag. Call them
// only where the library does order the two (its lock, its wake-up): they
// order nothing themselves, and outside the sanitizer's builds they are
// nothing.

#if defined(__SANITIZE_THREAD__)
#define ZORVEK_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZORVEK_THREAD_SANITIZER 1
#endif
#endif

#ifdef ZORVEK_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace zorvek {

inline void HandOverSent([[maybe_unused]] const void* tag) {
#ifdef ZORVEK_THREAD_SANITIZER
    __tsan_release(const_cast<void*>(tag));
#endif
}

inline void HandOverReceived([[maybe_unused]] const void* tag) {
#ifdef ZORVEK_THREAD_SANITIZER
    __tsan_acquire(const_cast<void*>(tag));
#endif
}

} // namespace zorvek
