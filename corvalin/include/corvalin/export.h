/*
 * Gives marked symbols default visibility while the library itself is built.
 */
#pragma once

#if defined(CORVALIN_BUILD)
#define CORVALIN_EXPORT __attribute__((visibility("default")))
#else
#define CORVALIN_EXPORT
#endif
