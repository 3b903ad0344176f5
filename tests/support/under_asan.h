// tests/support/under_asan.h: ZV_UNDER_ASAN is 1 in a build under AddressSanitizer (gcc or clang),
// whose quarantine holds freed memory and whose checks make frames several times slower, else 0.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define ZV_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_UNDER_ASAN 1
#endif
#endif
#ifndef ZV_UNDER_ASAN
#define ZV_UNDER_ASAN 0
#endif
