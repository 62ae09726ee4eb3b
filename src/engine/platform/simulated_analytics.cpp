/*
 * LogEvent decides under a lock whether an event counts and which session it belongs to, then
 * leaves the file write to the worker. The first token normally needs both an Available check and
 * a subscribed handler, in either order, so CheckDependencies and OnTokenReceived test for the
 * same state and whichever completes it schedules IssueToken. Handlers run on the worker with
 * neither mutex held, each through the gate that its subscription closes. Where both mutexes are
 * needed, mutex_ is taken before the one in Handlers.
 */
#include "engine/platform/simulated_analytics.h"

#include <fstream>
#include <random>

#include "engine/core/log.h"
#include "engine/platform/handler_gate.h"

namespace engine::platform {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::Missing:
            return "Missing";
        case DependencyStatus::OutOfDate:
            return "OutOfDate";
        case DependencyStatus::Disabled:
            return "Disabled";
        case DependencyStatus::Failed:
            return "Failed";
    }
    return "Unknown";
}

// Owned through a shared_ptr so that a subscription, which holds it weakly, can outlive the
// service.
struct SimulatedAnalytics::Handlers {
    template <class Fn>
    struct Entry {
        Fn handler;
        HandlerGate gate;
    };
    using TokenEntry = Entry<std::function<void(const std::string&)>>;
    using MessageEntry = Entry<std::function<void(const PushMessage&)>>;

    // Guards both lists but not the running of handlers. Taking it before the service's mutex_
    // could deadlock with CheckDependencies or OnTokenReceived.
    std::mutex mutex;
    std::vector<std::shared_ptr<TokenEntry>> tokens;
    std::vector<std::shared_ptr<MessageEntry>> messages;

    // Takes a snapshot so that handlers can run unlocked: one that subscribes then neither locks
    // this mutex twice nor changes the vector being walked. `list` must belong to this object, or
    // the lock does not cover it.
    template <class E>
    std::vector<std::shared_ptr<E>> Copy(const std::vector<std::shared_ptr<E>>& list) {
        std::lock_guard lock(mutex);
        return list;
    }
};

namespace {

template <class E>
class Subscription final : public PushSubscription {
  public:
    Subscription(std::weak_ptr<SimulatedAnalytics::Handlers> handlers, std::shared_ptr<E> entry,
                 std::vector<std::shared_ptr<E>> SimulatedAnalytics::Handlers::*list)
        : handlers_(std::move(handlers)), entry_(std::move(entry)), list_(list) {}
    ~Subscription() override {
        // Closed before the erase, because the worker may be walking a copied list that still
        // holds this entry, which the erase cannot reach.
        entry_->gate.Close();
        if (auto handlers = handlers_.lock()) {
            std::lock_guard lock(handlers->mutex);
            std::erase(handlers.get()->*list_, entry_);
        }
    }

  private:
    std::weak_ptr<SimulatedAnalytics::Handlers> handlers_;
    std::shared_ptr<E> entry_;
    std::vector<std::shared_ptr<E>> SimulatedAnalytics::Handlers::*list_;
};

// The serial keeps one instance's tokens distinct even if the random digits repeat: serial 3 gives
// "sim-3-" and 32 hex digits, 38 characters in all.
std::string NewToken(int serial) {
    std::random_device rd;
    std::uniform_int_distribution<int> hex(0, 15);
    std::string token = "sim-" + std::to_string(serial) + "-";
    for (int i = 0; i < 32; ++i) {
        token += "0123456789abcdef"[hex(rd)];
    }
    return token;
}

}  // namespace

SimulatedAnalytics::SimulatedAnalytics(std::filesystem::path dataDir, AnalyticsSettings settings)
    : dataDir_(std::move(dataDir)),
      settings_(std::move(settings)),
      handlers_(std::make_shared<Handlers>()) {}

SimulatedAnalytics::~SimulatedAnalytics() {
    // Queued tasks capture `this`, so the worker is joined while every member still exists.
    Stop();
}

void SimulatedAnalytics::CheckDependencies(std::function<void(DependencyStatus)> done) {
    worker_.PostAfter(settings_.checkLatency, [this, done = std::move(done)] {
        DependencyStatus status = settings_.status;
        bool issue = false;
        {
            std::lock_guard lock(mutex_);
            available_ = status == DependencyStatus::Available;
            std::lock_guard handlers(handlers_->mutex);
            // Catches handlers that subscribed before this check. Because tokenPending_ is set
            // under the same lock, another check or subscriber arriving within tokenLatency does
            // not schedule a second first token.
            issue = available_ && !token_ && !tokenPending_ && !handlers_->tokens.empty();
            tokenPending_ = tokenPending_ || issue;
        }
        if (issue) {
            worker_.PostAfter(settings_.tokenLatency, [this] { IssueToken(); });
        }
        // Both locks are released by now, so `done` may log events or subscribe, which lock mutex_
        // again.
        if (done) {
            done(status);
        }
    });
}

void SimulatedAnalytics::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(mutex_);
    collecting_ = enabled;
}

void SimulatedAnalytics::SetSessionTimeout(std::chrono::seconds timeout) {
    std::lock_guard lock(mutex_);
    sessionTimeout_ = timeout;
}

// Events logged before an Available check, or while collection is off, are dropped rather than
// queued, and do not prolong a session.
void SimulatedAnalytics::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    // Gaps are measured on the steady clock, so changing the system time opens no session. The
    // wall time, in milliseconds, is taken here so that a busy worker does not shift it.
    auto now = std::chrono::steady_clock::now();
    auto wall = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::system_clock::now().time_since_epoch())
                    .count();
    bool newSession = false;
    int session = 0;
    {
        std::lock_guard lock(mutex_);
        if (!available_ || !collecting_) {
            return;
        }
        // The timeout runs from the last accepted event, not from the session's start. With the
        // default 1800 s, events at 0, 1000 and 2800 s share session 1, as a gap of exactly 1800
        // is not over the limit; one at 4601 s opens session 2.
        if (!lastEvent_ || now - *lastEvent_ > sessionTimeout_) {
            ++session_;
            newSession = true;
        }
        lastEvent_ = now;
        session = session_;
    }
    // An omitted argument arrives as JSON null and is written as an empty object.
    nlohmann::json params = parameters.is_null() ? nlohmann::json::object() : parameters;
    worker_.Post([this, name, params, session, wall, newSession] {
        if (newSession) {
            Append({{"event", "session_start"},
                    {"params", nlohmann::json::object()},
                    {"session", session},
                    {"time", wall}});
        }
        Append({{"event", name}, {"params", params}, {"session", session}, {"time", wall}});
    });
}

void SimulatedAnalytics::Append(const nlohmann::json& line) {
    // Only worker tasks call this, so lines do not interleave. A failed open loses just this line,
    // since the next call opens the file afresh.
    std::ofstream out(eventFile(), std::ios::app);
    if (!out) {
        Debug::LogWarning("analytics: " + eventFile().string() + " cannot be written");
        return;
    }
    out << line.dump() << '\n';
}

std::unique_ptr<PushSubscription> SimulatedAnalytics::OnTokenReceived(
    std::function<void(const std::string& token)> handler) {
    auto entry = std::make_shared<Handlers::TokenEntry>();
    entry->handler = std::move(handler);
    std::optional<std::string> known;
    bool issue = false;
    {
        std::lock_guard lock(mutex_);
        std::lock_guard handlers(handlers_->mutex);
        handlers_->tokens.push_back(entry);
        known = token_;
        issue = available_ && !token_ && !tokenPending_;
        tokenPending_ = tokenPending_ || issue;
    }
    // A handler that subscribes after a token exists gets it from the worker, not inside this
    // call.
    if (known) {
        worker_.Post([entry, token = *known] { entry->gate.Run([&] { entry->handler(token); }); });
    } else if (issue) {
        worker_.PostAfter(settings_.tokenLatency, [this] { IssueToken(); });
    }
    // The caller must keep the result, as destroying it unregisters the handler.
    return std::make_unique<Subscription<Handlers::TokenEntry>>(handlers_, entry,
                                                                &Handlers::tokens);
}

std::unique_ptr<PushSubscription> SimulatedAnalytics::OnMessageReceived(
    std::function<void(const PushMessage& message)> handler) {
    auto entry = std::make_shared<Handlers::MessageEntry>();
    entry->handler = std::move(handler);
    {
        std::lock_guard lock(handlers_->mutex);
        handlers_->messages.push_back(entry);
    }
    return std::make_unique<Subscription<Handlers::MessageEntry>>(handlers_, entry,
                                                                  &Handlers::messages);
}

void SimulatedAnalytics::RefreshToken() {
    worker_.Post([this] { IssueToken(); });
}

void SimulatedAnalytics::SendMessage(PushMessage message) {
    worker_.Post([this, message = std::move(message)] {
        for (auto& entry : handlers_->Copy(handlers_->messages)) {
            entry->gate.Run([&] {
                if (entry->handler) {
                    entry->handler(message);
                }
            });
        }
    });
}

void SimulatedAnalytics::IssueToken() {
    std::string token;
    {
        std::lock_guard lock(mutex_);
        // Cleared in the same locked step that stores the token, so nobody can see it neither
        // pending nor present and schedule another.
        tokenPending_ = false;
        token = NewToken(++tokensIssued_);
        token_ = token;
    }
    for (auto& entry : handlers_->Copy(handlers_->tokens)) {
        entry->gate.Run([&] {
            if (entry->handler) {
                entry->handler(token);
            }
        });
    }
}

std::optional<std::string> SimulatedAnalytics::token() const {
    std::lock_guard lock(mutex_);
    return token_;
}

}  // namespace engine::platform
