#pragma once

namespace engine {

// An engine operation that finishes in a later frame (a resource or scene load).
// A routine can wait for it with `co_await`; it is polled once per frame.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0F : progress_; }

    void SetProgress(float progress) { progress_ = progress; }
    void Complete() { done_ = true; }

  private:
    bool done_ = false;
    float progress_ = 0;
};

}  // namespace engine
