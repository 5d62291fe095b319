// Replaces the global allocation functions of this test program with counting ones. Every
// form goes through malloc and free, so each release matches its allocation whichever pair
// (plain, array, nothrow, sized) the caller used. Aligned forms are left to the library.
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

long allocations = 0;

void* counted(std::size_t size) {
    ++allocations;
    return std::malloc(size ? size : 1);
}

void* countedOrThrow(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}

} // namespace

long allocationCount() {
    return allocations;
}

void* operator new(std::size_t size) {
    return countedOrThrow(size);
}
void* operator new[](std::size_t size) {
    return countedOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return counted(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
