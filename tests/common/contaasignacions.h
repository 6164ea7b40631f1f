#pragma once
// A count of the heap allocations of a program: the C library's allocation functions are
// replaced by ones that count while `contando` is set (glibc only; the sanitizer builds bring
// their own, and there QBOX_SEN_CONTA is defined and nothing is counted). Included by one
// source of a program only: it defines malloc, calloc and realloc.
#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QBOX_SEN_CONTA 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QBOX_SEN_CONTA 1
#endif
#endif
#if !defined(__GLIBC__)
#define QBOX_SEN_CONTA 1
#endif

namespace contaasignacions {
inline std::atomic<bool> contando{false};
inline std::atomic<long> asignacions{0};
inline thread_local bool exento = false; // a thread whose allocations are not counted

inline void conta()
{
    if (contando.load(std::memory_order_relaxed) && !exento)
        asignacions.fetch_add(1, std::memory_order_relaxed);
}
} // namespace contaasignacions

#ifndef QBOX_SEN_CONTA
extern "C" {
void *__libc_malloc(size_t n);
void *__libc_calloc(size_t n, size_t m);
void *__libc_realloc(void *p, size_t n);
void *malloc(size_t n)
{
    contaasignacions::conta();
    return __libc_malloc(n);
}
void *calloc(size_t n, size_t m)
{
    contaasignacions::conta();
    return __libc_calloc(n, m);
}
void *realloc(void *p, size_t n)
{
    contaasignacions::conta();
    return __libc_realloc(p, n);
}
}
#endif

