// An allocator that keeps freed blocks of one type for the next object of that type: a
// bar's look for its dates makes and drops a Range object for each of a chart's 462 day cells,
// and a chart a Font or a Border object for most of its calls.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace automation::builtin {

template <class T>
class Recycler {
public:
    using value_type = T;
    Recycler() = default;
    template <class U>
    Recycler(const Recycler<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

    T* allocate(std::size_t n) {
        if (n == 1)
            if (void* block = pool().take()) return static_cast<T*>(block);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1 || !pool().keep(p)) ::operator delete(p);
    }
    friend bool operator==(const Recycler&, const Recycler&) { return true; }

private:
    // Each thread keeps the blocks it freed, a few dozen at most.
    class Pool {
    public:
        Pool() { blocks_.reserve(kKept); }
        ~Pool() {
            for (void* b : blocks_) ::operator delete(b);
        }
        Pool(const Pool&) = delete;
        Pool& operator=(const Pool&) = delete;
        void* take() {
            if (blocks_.empty()) return nullptr;
            void* b = blocks_.back();
            blocks_.pop_back();
            return b;
        }
        bool keep(void* b) {
            if (blocks_.size() == kKept) return false;
            blocks_.push_back(b);  // within the reserved room: never allocates
            return true;
        }

    private:
        static constexpr std::size_t kKept = 64;
        std::vector<void*> blocks_;
    };
    static Pool& pool() {
        thread_local Pool p;
        return p;
    }
};

}  // namespace automation::builtin
