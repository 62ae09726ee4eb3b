#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/analytics.h"
#include "engine/platform/worker.h"

namespace engine::platform {

struct AnalyticsSettings {
    DependencyStatus status = DependencyStatus::Available;  // what the check reports
    double checkLatency = 0.05;                             // seconds the check takes
    double tokenLatency = 0.05;  // seconds from set-up (and a subscriber) to the token
    std::string fileName = "analytics.jsonl";
};

// Analytics and push of the desktop, on one thread of their own. Events go to a JSON-lines
// file in the data folder, one object a line: {"event", "params", "session", "time"}; a new
// session writes "session_start" first. Push issues one token once the dependency check has
// reported Available and a token handler is subscribed; messages come on request.
class SimulatedAnalytics final : public AnalyticsService, public PushMessaging {
  public:
    SimulatedAnalytics(std::filesystem::path dataDir, AnalyticsSettings settings);
    ~SimulatedAnalytics() override;
    SimulatedAnalytics(const SimulatedAnalytics&) = delete;
    SimulatedAnalytics& operator=(const SimulatedAnalytics&) = delete;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetCollectionEnabled(bool enabled) override;
    void SetSessionTimeout(std::chrono::seconds timeout) override;
    void LogEvent(const std::string& name, const nlohmann::json& parameters = {}) override;

    std::unique_ptr<PushSubscription> OnTokenReceived(
        std::function<void(const std::string& token)> handler) override;
    std::unique_ptr<PushSubscription> OnMessageReceived(
        std::function<void(const PushMessage& message)> handler) override;

    // A new token for every token handler, as when the service rotates it.
    void RefreshToken();
    // An incoming message for every message handler.
    void SendMessage(PushMessage message);

    std::filesystem::path eventFile() const { return dataDir_ / settings_.fileName; }
    std::optional<std::string> token() const;
    Worker& worker() { return worker_; }
    void Stop() { worker_.Stop(); }

    struct Handlers;

  private:
    void IssueToken();  // on the worker
    void Append(const nlohmann::json& line);

    std::filesystem::path dataDir_;
    AnalyticsSettings settings_;
    std::shared_ptr<Handlers> handlers_;

    mutable std::mutex mutex_;
    bool available_ = false;
    bool collecting_ = false;
    std::chrono::seconds sessionTimeout_{30 * 60};
    int session_ = 0;
    std::optional<std::chrono::steady_clock::time_point> lastEvent_;
    std::optional<std::string> token_;
    bool tokenPending_ = false;
    int tokensIssued_ = 0;

    Worker worker_{"analytics"};  // last: stops first
};

}  // namespace engine::platform
