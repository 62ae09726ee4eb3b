#pragma once

#include <string>

namespace engine {

// An engine operation that finishes in a later frame (a resource or scene load).
// A routine can wait for it with `co_await`; it is polled once per frame.
class AsyncOperation {
  public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0F : progress_; }

    // Why it failed; empty when it succeeded or is still running.
    const std::string& error() const { return error_; }

    void SetProgress(float progress) { progress_ = progress; }
    void Complete() { done_ = true; }
    void Fail(std::string error) {
        error_ = std::move(error);
        done_ = true;
    }

  private:
    std::string error_;
    bool done_ = false;
    float progress_ = 0;
};

}  // namespace engine
