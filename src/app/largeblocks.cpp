// The program's own operator new: large blocks ask for huge pages.
#include <cstdint>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#if !defined(__SANITIZE_ADDRESS__)
// The editor control zero-fills buffers of the document's size, and its line index and undo
// history grow by copying whole: in pages of 4 KB a large file costs a page fault every 4 KB,
// seconds at 100 MB. Large blocks ask for huge pages; the rest is the allocator's as ever.
// Only this process: the programs it starts keep the system's setting.
namespace {
constexpr std::size_t kHugePage = std::size_t(2) << 20;

void* allocate(std::size_t size)
{
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) {
            if (size >= kHugePage) {
                const auto at = reinterpret_cast<std::uintptr_t>(p);
                const std::uintptr_t page = at & ~std::uintptr_t(4095);
                madvise(reinterpret_cast<void*>(page), size + (at - page), MADV_HUGEPAGE);
            }
            return p;
        }
        const std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#endif
