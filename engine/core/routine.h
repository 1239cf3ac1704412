// Resumable routines: C++20 coroutines that the engine steps once per frame.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

#include <exception>
#include <utility>

namespace engine {

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, Seconds, Frame } kind = Kind::None;
    double seconds = 0.0;  // Seconds: how long to wait
    double elapsed = 0.0;  // Seconds: game time counted so far (later frames only)
    long registeredFrame = 0;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Runs at once, up to the first co_await.
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    explicit Routine(coro::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.done(); }
    promise_type& Promise() { return handle_.promise(); }
    void Resume() { handle_.resume(); }
    // Rethrows an exception that escaped the routine body, once.
    void RethrowIfFailed() {
        if (handle_ && handle_.promise().error) {
            auto e = std::exchange(handle_.promise().error, nullptr);
            std::rethrow_exception(e);
        }
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    coro::coroutine_handle<promise_type> handle_;
};

long CurrentFrameNumber();

// co_await engine::WaitForSeconds{1.0f}: resumes in the first frame by which that much game time
// of later frames has passed.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Seconds;
        w.seconds = seconds;
        w.elapsed = 0.0;
        w.registeredFrame = CurrentFrameNumber();
    }
    void await_resume() const noexcept {}
};

// co_await engine::NextFrame{}: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<Routine::promise_type> h) const noexcept {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Frame;
        w.registeredFrame = CurrentFrameNumber();
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
