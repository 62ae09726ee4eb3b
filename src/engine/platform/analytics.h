#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::platform {

// What the game's analytics and push code talks to. Handlers run on the service's own
// thread; bring results over to the main thread before touching game objects.

enum class DependencyStatus { Available, Missing, OutOfDate, Disabled, Failed };

const char* ToString(DependencyStatus status);

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // Asynchronous: whether what the service needs on this device is there.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    // A gap longer than this between events starts a new session.
    virtual void SetSessionTimeout(std::chrono::seconds timeout) = 0;
    // Recorded once the dependencies are available and collection is on; dropped otherwise.
    virtual void LogEvent(const std::string& name, const nlohmann::json& parameters = {}) = 0;
};

struct PushMessage {
    std::string from;  // the sender
    std::map<std::string, std::string> data;
};

// Stops its handler when destroyed (and waits for one that is running, unless destroyed by
// that handler itself).
class PushSubscription {
  public:
    virtual ~PushSubscription() = default;
};

class PushMessaging {
  public:
    virtual ~PushMessaging() = default;
    // A registration token, when one is issued or replaced.
    [[nodiscard]] virtual std::unique_ptr<PushSubscription> OnTokenReceived(
        std::function<void(const std::string& token)> handler) = 0;
    [[nodiscard]] virtual std::unique_ptr<PushSubscription> OnMessageReceived(
        std::function<void(const PushMessage& message)> handler) = 0;
};

}  // namespace engine::platform
