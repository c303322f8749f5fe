// Parts of a window that are built when first used, or earlier when the window asks (after
// its first paint, say), and their controls, which read like the controls' own pointers.
#pragma once

#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace ui {

// The build of such a part: it runs once, the first time any of its controls is read.
class OnDemandPart {
public:
    void setBuild(std::function<void()> build) { build_ = std::move(build); }
    void build() {
        if (started_ || !build_) return;
        started_ = true;  // first: the build reads the controls it has just made
        build_();
        for (auto& action : std::exchange(waiting_, {})) action();
    }
    bool built() const { return started_; }
    // Runs `action`, which works on the part's controls, now when the part is built, or
    // else right after its build, in the order the actions came.
    void whenBuilt(std::function<void()> action) {
        if (started_)
            action();
        else
            waiting_.push_back(std::move(action));
    }

private:
    std::function<void()> build_;
    std::vector<std::function<void()>> waiting_;
    bool started_ = false;
};

// A control of such a part (a pointer), or a fixed array of them. Reading it builds the
// part; the part's build assigns it.
template <class T>
class OnDemand {
public:
    explicit OnDemand(OnDemandPart& part) : part_(&part) {}
    // A copy (as in a braced list of controls) reads the control, and so is built.
    OnDemand(const OnDemand& other) : part_(other.part_), value_(other.get()) {}
    OnDemand& operator=(const OnDemand&) = delete;
    OnDemand& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    const T& get() const {
        part_->build();
        return value_;
    }
    operator const T&() const { return get(); }
    T operator->() const requires std::is_pointer_v<T> { return get(); }
    // An array of controls.
    auto operator[](std::size_t i) const requires(!std::is_pointer_v<T>) { return get()[i]; }
    auto begin() const requires(!std::is_pointer_v<T>) { return get().begin(); }
    auto end() const requires(!std::is_pointer_v<T>) { return get().end(); }
    auto size() const requires(!std::is_pointer_v<T>) { return get().size(); }

private:
    OnDemandPart* part_;
    T value_{};
};

}  // namespace ui
