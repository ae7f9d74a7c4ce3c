/*
 * Runs coroutines in steps. Each awaiter records in the promise what the body waits for, and
 * `tick` tests that record and resumes the body once it is met. An awaited sub-sequence moves into
 * its parent's promise and is ticked through it.
 */
#include "platform/core/sequence.h"

#include "platform/core/app.h"

namespace engine {

Sequence::Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {
  if (o.scheduled_) World::current().unschedule(&o);
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
  if (this != &o) {
    release();
    if (o.scheduled_) World::current().unschedule(&o);
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

Sequence::~Sequence() { release(); }

void Sequence::release() {
  // Leaves the world's running list before the coroutine frame is destroyed.
  if (scheduled_ && Application::exists()) World::current().unschedule(this);
  scheduled_ = false;
  if (h_) {
    h_.destroy();
    h_ = {};
  }
}

bool Sequence::resume_now() {
  if (done()) return true;
  auto& p = h_.promise();
  // Must be cleared before resuming, since the body records its next wait during the resume.
  p.wait = Wait::None;
  p.child.reset();  // a sub-sequence cut short by a stop is not picked up again
  h_.resume();
  return h_.done();
}

bool Sequence::tick(double now, double unscaled_now, int64_t frame) {
  if (done()) return true;
  auto& p = h_.promise();
  if (frame < p.min_frame && p.wait != Wait::Child) return false;
  switch (p.wait) {
    case Wait::None:
    case Wait::Frame:
      break;
    case Wait::Seconds:
      // The tolerance absorbs rounding: a wait until 2.0 already ends at 1.999995.
      if (now + 1e-5 < p.until) return false;
      break;
    case Wait::Unscaled:
      if (unscaled_now + 1e-5 < p.until) return false;
      break;
    case Wait::Until:
      if (p.pred && !p.pred()) return false;
      break;
    case Wait::Child:
      if (p.child && !p.child->tick(now, unscaled_now, frame)) return false;
      p.child.reset();
      break;
  }
  return resume_now();
}

// The sub-sequence runs at once up to its first wait; if it ends there, the parent goes on without
// suspending.
bool Sequence::ChildAwaiter::await_ready() { return seq->done() || seq->resume_now(); }

bool Sequence::ChildAwaiter::await_suspend(handle_type parent) {
  auto& p = parent.promise();
  p.wait = Wait::Child;
  p.child = std::make_unique<Sequence>(std::move(*seq));
  return true;
}

void WaitSeconds::await_suspend(Sequence::handle_type h) const {
  auto& p = h.promise();
  const Time& t = Application::current().time();
  p.wait = unscaled ? Sequence::Wait::Unscaled : Sequence::Wait::Seconds;
  p.until = (unscaled ? t.unscaled_time() : t.time()) + seconds;
  // Even a wait of 0 seconds begun in frame 10 ends no earlier than frame 11.
  p.min_frame = t.frame_count() + 1;
}

void NextFrame::await_suspend(Sequence::handle_type h) const {
  auto& p = h.promise();
  p.wait = Sequence::Wait::Frame;
  p.min_frame = Application::current().time().frame_count() + 1;
}

void WaitUntil::await_suspend(Sequence::handle_type h) const {
  auto& p = h.promise();
  p.wait = Sequence::Wait::Until;
  p.pred = pred;
  p.min_frame = Application::current().time().frame_count() + 1;
}

}  // namespace engine
