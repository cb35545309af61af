// The lock annotations of clang's thread-safety analysis (-Wthread-safety), which the clang
// build turns into errors: a member GUARDED_BY a mutex read or written without holding it, a
// function that REQUIRES a lock called without it, a lock taken twice or never released. Other
// compilers see nothing. Mutex and MutexLock carry the capability annotations themselves.
//
// Threads: compile-time only.
#pragma once

#if defined(__clang__)
#define NOLT_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define NOLT_THREAD_ANNOTATION(x)
#endif

#define CAPABILITY(x) NOLT_THREAD_ANNOTATION(capability(x))
#define SCOPED_CAPABILITY NOLT_THREAD_ANNOTATION(scoped_lockable)
#define GUARDED_BY(x) NOLT_THREAD_ANNOTATION(guarded_by(x))
#define PT_GUARDED_BY(x) NOLT_THREAD_ANNOTATION(pt_guarded_by(x))
#define REQUIRES(...) NOLT_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) NOLT_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define RELEASE(...) NOLT_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) NOLT_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) NOLT_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define RETURN_CAPABILITY(x) NOLT_THREAD_ANNOTATION(lock_returned(x))
#define NO_THREAD_SAFETY_ANALYSIS NOLT_THREAD_ANNOTATION(no_thread_safety_analysis)
