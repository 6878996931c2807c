#pragma once
// Symbol visibility of the engine library: everything else is hidden.

#if defined(QF_ENGINE_BUILD)
#define QF_ENGINE_EXPORT __attribute__((visibility("default")))
#else
#define QF_ENGINE_EXPORT
#endif
