// Lets the compiler check the arguments of Korvel's printf-like functions.
// MinGW's C library formats as C99 says (%zu included), which its compiler
// calls gnu_printf; plain printf there means the older Windows one.
#pragma once

#ifdef __MINGW32__
#define KORVEL_PRINTF_FORMAT(format_at, first_argument) __attribute__((format(gnu_printf, format_at, first_argument)))
#else
#define KORVEL_PRINTF_FORMAT(format_at, first_argument) __attribute__((format(printf, format_at, first_argument)))
#endif
