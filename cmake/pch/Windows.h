// The system's headers that nearly every source of the project includes, compiled once for
// all of them (see cmake/MelvoraPch.cmake). The sockets' header comes first, as the sources
// that use sockets include it: after windows.h it would clash with the older one windows.h
// brings in. The standard C++ headers stay out: compiled into a precompiled header, their
// inline functions lose the system header's silence about GCC's false array-bounds warnings.
#include <winsock2.h>
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <richedit.h>
