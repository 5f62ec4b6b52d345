// The Windows headers as Korvel's Windows files include them.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

// winnt.h names an NT status code STATUS_NO_MEMORY, which would replace
// Korvel's status of that name (core/status.h) wherever both are seen.
#undef STATUS_NO_MEMORY
