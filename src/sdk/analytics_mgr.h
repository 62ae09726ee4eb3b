#pragma once

#include <memory>
#include <optional>
#include <queue>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/analytics.h"

// Starts the analytics and push service, keeps the push token and hands a new one to the
// facade, and queues analytics events logged before the service is ready (they go out one
// every half second of game time once it is). The service's handlers run on its thread and
// are brought over to the main thread.
class AnalyticsMgr : public engine::Component {
  public:
    static constexpr float kQueueInterval = 0.5F;

    void Init();
    void Event(const std::string& arg);
    std::string RemoteConfigGetValue(const std::string& key, const std::string& defaultValue);

    // The push service's notifications, on the main thread.
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const engine::platform::PushMessage& e);

    bool initialized() const { return m_AnalyticsInitialized; }
    std::size_t queued() const { return m_EventQueue.size(); }
    std::string Token() const { return m_Token.value_or(""); }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    engine::platform::AnalyticsService* Service() const;
    void OnDependencies(engine::platform::DependencyStatus status);

    bool m_AnalyticsInitialized = false;
    float m_Timer = 0;
    std::queue<std::string> m_EventQueue;
    std::optional<std::string> m_Token;
    std::unique_ptr<engine::platform::PushSubscription> m_TokenSubscription;
    std::unique_ptr<engine::platform::PushSubscription> m_MessageSubscription;
};
