/*
 * Brings up analytics and push in two steps, then passes events on. Init asks the service to check
 * its dependencies; the answer is posted to the main thread, where OnDependencies configures the
 * service, subscribes to push and sets m_AnalyticsInitialized. That flag decides an event's path:
 * before it, Event queues; after it, Event logs at once while Update drains the backlog. The
 * members have no lock, so callers must stay on the main thread too.
 */
#include "sdk/analytics_mgr.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/platform/platform_services.h"
#include "sdk/log_tag.h"
#include "sdk/sdk_mgr.h"

namespace {

using engine::platform::DependencyStatus;

constexpr std::chrono::minutes kSessionTimeout{30};

}  // namespace

engine::platform::AnalyticsService* AnalyticsMgr::Service() const {
    auto* services = engine::platform::PlatformServices::Find(engine::Engine::Current());
    return services ? &services->analytics() : nullptr;
}

void AnalyticsMgr::Init() {
    if (m_AnalyticsInitialized) {
        return;
    }
    auto* service = Service();
    if (!service) {
        engine::Debug::LogError("AnalyticsMgr: no analytics service is installed");
        return;
    }
    engine::MainThreadQueue* mainThread = &engine::Engine::Current().mainThread();
    engine::Ref<AnalyticsMgr> self(this);
    // The handler may run on the service's thread, so it only posts. self is tested when the
    // posted task runs, so an answer that finds the component gone is dropped.
    service->CheckDependencies([mainThread, self](DependencyStatus status) {
        mainThread->Post([self, status] {
            if (self) {
                self->OnDependencies(status);
            }
        });
    });
}

void AnalyticsMgr::OnDependencies(DependencyStatus status) {
    // Init can be called again before the first answer arrives, so two checks may be under way;
    // the later answer stops here instead of subscribing twice.
    if (m_AnalyticsInitialized) {
        return;
    }
    // The flag stays false on this path, so events keep queuing and a later Init can try again.
    if (status != DependencyStatus::Available) {
        LogTag::Log(std::string("Could not resolve all analytics dependencies: ") +
                    engine::platform::ToString(status));
        return;
    }
    auto* services = engine::platform::PlatformServices::Find(engine::Engine::Current());
    if (!services) {
        return;
    }
    LogTag::Log(engine::platform::ToString(status));
    services->analytics().SetCollectionEnabled(true);
    services->analytics().SetSessionTimeout(kSessionTimeout);
    engine::MainThreadQueue* mainThread = &engine::Engine::Current().mainThread();
    engine::Ref<AnalyticsMgr> self(this);
    m_TokenSubscription =
        services->push().OnTokenReceived([mainThread, self](const std::string& t) {
            mainThread->Post([self, t] {
                if (self) {
                    self->OnTokenReceived(t);
                }
            });
        });
    m_MessageSubscription = services->push().OnMessageReceived(
        [mainThread, self](const engine::platform::PushMessage& message) {
            mainThread->Post([self, message] {
                if (self) {
                    self->OnMessageReceived(message);
                }
            });
        });
    m_AnalyticsInitialized = true;
}

void AnalyticsMgr::Event(const std::string& arg) {
    if (m_AnalyticsInitialized) {
        // Once initialized, an event that finds no service is dropped, not queued.
        if (auto* service = Service()) {
            service->LogEvent(arg);
        }
        return;
    }
    m_EventQueue.push(arg);
}

std::string AnalyticsMgr::RemoteConfigGetValue(const std::string& /*key*/,
                                               const std::string& defaultValue) {
    return defaultValue;
}

void AnalyticsMgr::OnTokenReceived(const std::string& token) {
    engine::Debug::Log("Received Registration Token: ");  // the token itself stays out of logs
    // Stored first, because UpdatePushToken reads it back through SDKMgr::PushToken and Token().
    m_Token = token;
    SDKMgr::UpdatePushToken();
}

void AnalyticsMgr::OnMessageReceived(const engine::platform::PushMessage& e) {
    engine::Debug::Log("Received a new message from: " + e.from);
}

void AnalyticsMgr::Update() {
    if (!m_AnalyticsInitialized) {
        return;
    }
    m_Timer -= engine::GameTime().deltaTime();
    // m_Timer starts at 0, so the first queued event leaves on the first frame with a positive
    // delta; three events take a little over one second.
    if (m_Timer < 0) {
        m_Timer = kQueueInterval;
        if (!m_EventQueue.empty()) {
            std::string name = std::move(m_EventQueue.front());
            m_EventQueue.pop();
            if (auto* service = Service()) {
                service->LogEvent(name);
            }
        }
    }
}

void AnalyticsMgr::OnDestroy() {
    // Each waits for its handler if it is running; the handlers only post.
    m_TokenSubscription.reset();
    m_MessageSubscription.reset();
}
