#include "one_heap.h"

#include <cstdlib> // __GLIBC__, where it is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ShareOneHeap()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}
