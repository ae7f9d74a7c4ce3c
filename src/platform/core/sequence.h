// Timed sequences: C++20 coroutines owned by the component that started them.
//
//   engine::Sequence Blink() {
//     co_await engine::wait_seconds(0.2);   // game time; ends at the earliest next frame
//     co_await engine::next_frame();
//     co_await engine::wait_until([&] { return ready; });
//   }
//   start_coroutine(Blink());
//
// A sequence kept in a field can be stopped (it keeps its place) and started again (it
// resumes). Once it has run to its end, starting it again ends at once.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/object.h"

namespace engine {

class Sequence {
 public:
  enum class Wait { None, Seconds, Unscaled, Frame, Until, Child };

  // Sequence frames come from the engine's pools, as the components that run them do.
  struct promise_type : detail::Pooled {
    Wait wait = Wait::None;
    double until = 0;
    int64_t min_frame = 0;
    std::function<bool()> pred;
    std::unique_ptr<Sequence> child;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
  };
  using handle_type = std::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(handle_type h) : h_(h) {}
  Sequence(Sequence&& o) noexcept;
  Sequence& operator=(Sequence&& o) noexcept;
  // A copied component gets no running sequence.
  Sequence(const Sequence&) {}
  Sequence& operator=(const Sequence&) { return *this; }
  ~Sequence();

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  bool scheduled() const { return scheduled_; }

  // Runs the body up to its next wait. Returns true once it has finished.
  bool resume_now();
  // Resumes if the pending wait is over at this game time / frame. True once finished.
  bool tick(double now, double unscaled_now, int64_t frame);

  // Awaiting a sequence runs it as a sub-sequence: the caller resumes when it ends.
  struct ChildAwaiter {
    Sequence* seq;
    bool await_ready();
    bool await_suspend(handle_type parent);
    void await_resume() {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{this}; }

 private:
  friend class World;
  void release();
  handle_type h_{};
  uint32_t run_index_ = 0;  // its entry in the world's running list while scheduled
  bool scheduled_ = false;
};

struct WaitSeconds {
  double seconds;
  bool unscaled = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::handle_type h) const;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::handle_type h) const;
  void await_resume() const noexcept {}
};
struct WaitUntil {
  std::function<bool()> pred;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::handle_type h) const;
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time (stands still at time scale 0).
inline WaitSeconds wait_seconds(double seconds) { return {seconds, false}; }
// Waits `seconds` of unscaled time.
inline WaitSeconds wait_seconds_unscaled(double seconds) { return {seconds, true}; }
inline NextFrame next_frame() { return {}; }
// Waits until `pred` holds, checked once a frame from the next frame on.
inline WaitUntil wait_until(std::function<bool()> pred) { return {std::move(pred)}; }

}  // namespace engine
