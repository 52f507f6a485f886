#pragma once
// Routines: behaviour that waits and resumes, written as C++20 coroutines.
//
//   Routine Player::_Resume() {
//     co_await seconds(0.5f);      // game time
//     co_await realSeconds(1.0f);  // real time
//     co_await nextFrame();
//     co_await _OtherRoutine();    // runs the other routine to its end first
//   }
//   startRoutine(_Resume());
//
// A routine is started by a component and belongs to it: it ends (its frame is destroyed at
// its current wait) when the component's object is destroyed or hidden. The scheduler
// resumes routines in the routines stage of the frame, in the order they were started.
//
// Control never jumps from one routine straight into another (an await_suspend that returns
// a handle): that needs tail calls, which the browser build's compiler cannot make for
// WebAssembly without a feature older phone browsers lack. An awaited routine runs from
// inside the awaiter's await_suspend until its first wait; when it ends on a later resume,
// the scheduler resumes the routine that awaited it (RoutineScheduler::resumeChain).

#include "engine/core/coroutine_compat.h"

#include <exception>
#include <utility>

namespace sr {

class RoutineScheduler;

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds };

class Routine {
 public:
  struct promise_type;
  using Handle = co::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineScheduler* scheduler = nullptr;
    promise_type* root = this;            // the top routine that the scheduler holds
    Handle leaf;                          // root only: the innermost routine now waiting
    Handle continuation;                  // the routine that awaits this one
    WaitKind wait = WaitKind::None;       // root only: what the leaf waits for
    double wakeTime = 0;
    unsigned long long wakeFrame = 0;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    // An ended routine stays suspended at its end, so whoever resumed it sees done() and
    // goes on with the routine that awaited it; its owner destroys the frame.
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one until it ends: here up to its first
  // wait, and to its end from later resumes. Returns false (the awaiting routine goes on at
  // once) when it ended without waiting.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  bool await_suspend(Handle parent) noexcept {
    promise_type& child = handle_.promise();
    promise_type& parentPromise = parent.promise();
    child.scheduler = parentPromise.scheduler;
    child.root = parentPromise.root;
    child.continuation = parent;
    child.root->leaf = handle_;
    child.root->wait = WaitKind::None;
    handle_.resume();
    if (!handle_.done()) return true;
    child.root->leaf = parent;  // the awaiting routine is the innermost one again
    return false;
  }
  void await_resume() noexcept {}

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a routine can wait for. Created by the functions below; awaited at once.
struct Wait {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits `s` seconds of game time (at least until the next frame).
inline Wait seconds(float s) { return {WaitKind::GameSeconds, s}; }
// Waits `s` seconds of real time, which runs on when the game's time is held.
inline Wait realSeconds(float s) { return {WaitKind::RealSeconds, s}; }
// Waits until the routines stage of the next frame.
inline Wait nextFrame() { return {WaitKind::NextFrame, 0}; }

}  // namespace sr
