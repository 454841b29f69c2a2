// FF_FIRST_STATIC before a static object's definition: it is constructed before every other
// static object of the executable, so that the failure points count their start-up too.
#pragma once

#if defined(_MSC_VER)
// MSVC has no priority per object: the static objects of a source including this header are
// constructed in the library group, which runs before the program's own. Its warning says
// the group is meant for libraries; here that order is the point.
#pragma warning(disable : 4073)
#pragma init_seg(lib)
#define FF_FIRST_STATIC
#else
#define FF_FIRST_STATIC __attribute__((init_priority(101)))
#endif
