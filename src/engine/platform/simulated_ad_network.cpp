/*
 * Simulates an ad network inside the process: fills are random rolls, latency is a delayed worker
 * task, and ads appear as pages or banners on an AdScreen. Each ad holds the backend weakly and
 * keeps its state in a shared Core, which queued tasks and page callbacks hold as well, so these
 * can outlive the ad object. Ad handlers run on the worker through the Core's HandlerGate, which
 * the ad's destructor closes. Initialize has to complete before a load can fill.
 */
#include "engine/platform/simulated_ad_network.h"

#include <cstdio>
#include <mutex>
#include <random>

#include "engine/platform/handler_gate.h"

namespace engine::platform {

const char* ToString(AdErrorCode code) {
    // Without a default case the compiler can warn about a new code left out here; a value outside
    // the enum falls through to "Unknown".
    switch (code) {
        case AdErrorCode::NotInitialised:
            return "NotInitialised";
        case AdErrorCode::NoFill:
            return "NoFill";
        case AdErrorCode::NotReady:
            return "NotReady";
        case AdErrorCode::AlreadyShowing:
            return "AlreadyShowing";
        case AdErrorCode::ShowFailed:
            return "ShowFailed";
        case AdErrorCode::NotTestDevice:
            return "NotTestDevice";
    }
    return "Unknown";
}

// State shared by the network object and its ads. Worker tasks carry raw pointers to it, so the
// worker has to be stopped before the other members are destroyed.
struct SimulatedAdNetwork::Backend {
    // With a seed the sequence of rolls repeats from run to run; without one it starts from
    // random_device.
    Backend(Engine& engine, const AdSettings& s)
        : settings(s), rng(s.seed.value_or(std::random_device{}())), screen(engine) {}
    ~Backend() { worker.Stop(); }

    // Draws from 0 up to, but not including, 1 and compares with fill: at 0.25 a draw of 0.1 fills
    // and 0.3 does not, and a fill of 0 never does. The lock is needed because each draw changes
    // the generator.
    bool Roll() {
        std::lock_guard lock(mutex);
        return std::uniform_real_distribution<double>(0, 1)(rng) < settings.fill;
    }
    // Returns a copy, so callers can go on reading it without the lock. The mutex is not
    // recursive: don't call this, or the other locking accessors, while holding it.
    AdSettings Settings() {
        std::lock_guard lock(mutex);
        return settings;
    }
    bool Initialized() {
        std::lock_guard lock(mutex);
        return initialized;
    }
    AdRequestSettings Request() {
        std::lock_guard lock(mutex);
        return request;
    }

    std::mutex mutex;  // everything below but the worker and the screen
    AdSettings settings;
    std::mt19937_64 rng;
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void(const AdNetworkStatus&)>> waiting;
    AdRequestSettings request;
    std::uint64_t nextBanner = 1;

    AdScreen screen;  // before the worker: the worker stops first
    Worker worker{"ad network"};
};

namespace {

using Backend = SimulatedAdNetwork::Backend;

// Initialization has no failing outcome here: the one adapter is reported ready each time.
AdNetworkStatus ReadyStatus() {
    return {{{"simulated", true, "the desktop's simulated ad network"}}};
}

std::string Describe(const AdSettings& s) {
    char text[96];
    std::snprintf(text, sizeof text, "fill %.2f, latency %.2f s, showfail %d", s.fill, s.latency,
                  s.showFail ? 1 : 0);
    return text;
}

// An ad goes Idle, Loading, Loaded, Showing and back to Idle, so one load pays for one showing. A
// load without fill returns to Idle, and so does a show that fails by the showFail setting.
class SimFullscreenAd final : public FullscreenAd {
  public:
    enum class State { Idle, Loading, Loaded, Showing };

    // The mutex guards state alone. The format, unit id and handlers are set in the constructor
    // and not changed afterwards, so tasks read them without it.
    struct Core {
        AdFormat format;
        std::string unitId;
        FullscreenAdHandlers handlers;
        HandlerGate gate;
        std::mutex mutex;
        State state = State::Idle;
    };

    SimFullscreenAd(std::weak_ptr<Backend> backend, AdFormat format, std::string unitId,
                    FullscreenAdHandlers handlers)
        : backend_(std::move(backend)), core_(std::make_shared<Core>()) {
        core_->format = format;
        core_->unitId = std::move(unitId);
        core_->handlers = std::move(handlers);
    }
    // Queued tasks or a page on the screen may keep the Core alive; closing the gate stops them
    // from calling handlers whose owner may be gone.
    ~SimFullscreenAd() override { core_->gate.Close(); }

    AdFormat format() const override { return core_->format; }
    const std::string& unitId() const override { return core_->unitId; }

    void Load() override {
        auto backend = backend_.lock();
        // Once the network is destroyed a load does nothing, and no handler reports it.
        if (!backend) {
            return;
        }
        if (!backend->Initialized()) {
            Deliver(*backend, core_, [](const FullscreenAdHandlers& h) {
                if (h.loadFailed) {
                    h.loadFailed(
                        {AdErrorCode::NotInitialised, "the ad network is not initialised"});
                }
            });
            return;
        }
        {
            std::lock_guard lock(core_->mutex);
            // A second Load while one is under way joins it, so loaded or loadFailed comes once
            // for both. During a showing the call is dropped without a handler.
            if (core_->state == State::Loading || core_->state == State::Showing) {
                return;
            }
            // An ad already in hand is reported again at once, with no latency and no new roll.
            if (core_->state == State::Loaded) {
                Deliver(*backend, core_, [](const FullscreenAdHandlers& h) {
                    if (h.loaded) {
                        h.loaded();
                    }
                });
                return;
            }
            core_->state = State::Loading;
        }
        Backend* raw = backend.get();  // the worker runs only while the backend lives
        // The latency is read now, but the roll happens when the task runs, so ads loading
        // together take their rolls in the order their tasks run.
        backend->worker.PostAfter(backend->Settings().latency, [raw, core = core_] {
            bool filled = raw->Roll();
            {
                std::lock_guard lock(core->mutex);
                if (core->state != State::Loading) {
                    return;
                }
                core->state = filled ? State::Loaded : State::Idle;
            }
            // The state is already updated and its lock released, so a loaded handler can call
            // IsLoaded or Show on the same ad without deadlock.
            core->gate.Run([&] {
                if (filled && core->handlers.loaded) {
                    core->handlers.loaded();
                } else if (!filled && core->handlers.loadFailed) {
                    core->handlers.loadFailed({AdErrorCode::NoFill, "no ad to show (fill)"});
                }
            });
        });
    }

    bool IsLoaded() const override {
        std::lock_guard lock(core_->mutex);
        return core_->state == State::Loaded;
    }

    // Failures are posted to the worker like other results, so the caller gets no direct answer
    // from this call.
    void Show() override {
        auto backend = backend_.lock();
        if (!backend) {
            return;
        }
        AdSettings settings = backend->Settings();
        {
            std::lock_guard lock(core_->mutex);
            // Covers an ad that is idle, still loading or already showing: each gives NotReady and
            // leaves the state as it was.
            if (core_->state != State::Loaded) {
                ShowFailed(*backend, {AdErrorCode::NotReady, "no loaded ad to show"});
                return;
            }
            if (settings.showFail) {
                // This failure uses up the ad, so it must be loaded again before another try.
                core_->state = State::Idle;
                ShowFailed(*backend, {AdErrorCode::ShowFailed, "the ad could not be shown"});
                return;
            }
            // Set before Present, so that the Idle written by the page's closed callback comes
            // after it, and a second Show finds no loaded ad.
            core_->state = State::Showing;
        }
        bool rewarded = core_->format == AdFormat::Rewarded;
        AdScreen::Page page;
        page.kind = rewarded ? AdScreen::Kind::Rewarded : AdScreen::Kind::Interstitial;
        page.title = rewarded ? "Simulated rewarded ad" : "Simulated interstitial ad";
        page.lines = {"unit " + core_->unitId};
        if (!backend->Request().testDeviceIds.empty()) {
            page.lines.emplace_back("test ad");
        }
        page.countdown = rewarded ? settings.rewardedCountdown : settings.interstitialCountdown;
        Backend* raw = backend.get();
        std::shared_ptr<Core> core = core_;
        // The page callbacks capture the Core and not the ad object, which may be destroyed while
        // its page is up.
        page.opened = [raw, core, rewarded] {
            // One task runs all three handlers, which keeps them in the order opened, impression,
            // paid.
            Deliver(*raw, core, [rewarded](const FullscreenAdHandlers& h) {
                if (h.opened) {
                    h.opened();
                }
                if (h.impression) {
                    h.impression();
                }
                if (h.paid) {
                    h.paid({rewarded ? 10000 : 2500, "USD"});
                }
            });
        };
        // An interstitial's page leaves rewardEarned unset, so no reward can come from it.
        if (rewarded) {
            page.rewardEarned = [raw, core] {
                Deliver(*raw, core, [](const FullscreenAdHandlers& h) {
                    if (h.rewardEarned) {
                        h.rewardEarned({});
                    }
                });
            };
        }
        // The state returns to Idle before the closed handler is queued. A handler that loads the
        // next ad right there would otherwise find Showing, and its Load would be dropped.
        page.closed = [raw, core] {
            {
                std::lock_guard lock(core->mutex);
                core->state = State::Idle;
            }
            Deliver(*raw, core, [](const FullscreenAdHandlers& h) {
                if (h.closed) {
                    h.closed();
                }
            });
        };
        // Refused because another page is up. Unlike the showFail case the ad is put back to
        // Loaded, so the same ad can be shown later without a new load.
        if (!backend->screen.Present(std::move(page))) {
            {
                std::lock_guard lock(core_->mutex);
                core_->state = State::Loaded;
            }
            ShowFailed(*backend, {AdErrorCode::AlreadyShowing, "another ad is on the screen"});
        }
    }

  private:
    template <class F>
    static void Deliver(Backend& backend, const std::shared_ptr<Core>& core, F call) {
        // The gate is tested when the task runs, not when it is posted, so a result queued before
        // the ad was destroyed is still dropped. The task holds its own reference to the Core.
        backend.worker.Post([core, call] { core->gate.Run([&] { call(core->handlers); }); });
    }
    void ShowFailed(Backend& backend, AdError error) {
        Deliver(backend, core_, [error](const FullscreenAdHandlers& h) {
            if (h.showFailed) {
                h.showFailed(error);
            }
        });
    }

    std::weak_ptr<Backend> backend_;
    std::shared_ptr<Core> core_;
};

// Unlike a full-screen ad, a banner has no state that a showing uses up: it can be hidden, shown
// and loaded again. Its id tells the screen which banner a call means.
class SimBanner final : public BannerAd {
  public:
    struct Core {
        std::string unitId;
        BannerHandlers handlers;
        HandlerGate gate;
        std::mutex mutex;
        bool loading = false;
        bool loaded = false;
        bool visible = false;
    };

    SimBanner(std::weak_ptr<Backend> backend, std::uint64_t id, std::string unitId,
              BannerHandlers handlers)
        : backend_(std::move(backend)), id_(id), core_(std::make_shared<Core>()) {
        core_->unitId = std::move(unitId);
        core_->handlers = std::move(handlers);
    }
    ~SimBanner() override {
        core_->gate.Close();
        if (auto backend = backend_.lock()) {
            backend->screen.SetBanner(id_, false);
        }
    }

    void Load() override {
        auto backend = backend_.lock();
        if (!backend) {
            return;
        }
        {
            std::lock_guard lock(core_->mutex);
            // Only a load under way blocks another; a banner that has already loaded rolls again.
            if (core_->loading) {
                return;
            }
            core_->loading = true;
        }
        Backend* raw = backend.get();
        std::uint64_t id = id_;
        // Read when Load is called, so a load begun before initialization completes fails even if
        // that completes during the latency. Such a failure arrives after the latency, while a
        // full-screen ad reports it without delay.
        bool initialised = backend->Initialized();
        backend->worker.PostAfter(
            backend->Settings().latency, [raw, id, initialised, core = core_] {
                // The roll is skipped when not initialised, so such a load does not move the
                // random sequence on.
                bool filled = initialised && raw->Roll();
                bool show = false;
                {
                    std::lock_guard lock(core->mutex);
                    core->loading = false;
                    core->loaded = filled;
                    // A banner appears as it loads, unless it was hidden before.
                    core->visible = filled;
                    show = filled;
                }
                if (show) {
                    raw->screen.SetBanner(id, true, "Simulated banner \u2013 " + core->unitId);
                }
                core->gate.Run([&] {
                    if (filled && core->handlers.loaded) {
                        core->handlers.loaded();
                    } else if (!filled && core->handlers.loadFailed) {
                        core->handlers.loadFailed(
                            initialised ? AdError{AdErrorCode::NoFill, "no banner to show (fill)"}
                                        : AdError{AdErrorCode::NotInitialised,
                                                  "the ad network is not initialised"});
                    }
                });
            });
    }

    void Show() override { SetVisible(true); }
    void Hide() override { SetVisible(false); }
    bool IsVisible() const override {
        std::lock_guard lock(core_->mutex);
        return core_->visible;
    }

  private:
    void SetVisible(bool visible) {
        auto backend = backend_.lock();
        if (!backend) {
            return;
        }
        std::lock_guard lock(core_->mutex);
        // Show on a banner that has not loaded leaves it hidden, and IsVisible stays false.
        core_->visible = visible && core_->loaded;
        backend->screen.SetBanner(id_, core_->visible, "Simulated banner \u2013 " + core_->unitId);
    }

    std::weak_ptr<Backend> backend_;
    std::uint64_t id_;
    std::shared_ptr<Core> core_;
};

}  // namespace

SimulatedAdNetwork::SimulatedAdNetwork(Engine& engine, const AdSettings& settings)
    : backend_(std::make_shared<Backend>(engine, settings)) {}

// An ad in the middle of a call can hold the backend a little longer than this object does, so the
// worker is stopped here and not left to the backend's destructor.
SimulatedAdNetwork::~SimulatedAdNetwork() {
    Stop();
}

// Stops the worker alone. The backend stays, so settings, screen and the ads' own calls still have
// something to work on.
void SimulatedAdNetwork::Stop() {
    backend_->worker.Stop();
}

// The first call starts the delayed task, calls made before it runs just add their handler, and
// later ones are answered by a task of their own without the latency. Two calls during the latency
// therefore give one task, which runs both handlers in the order of the calls.
void SimulatedAdNetwork::Initialize(std::function<void(const AdNetworkStatus&)> done) {
    Backend* raw = backend_.get();
    std::lock_guard lock(raw->mutex);
    if (raw->initialized) {
        raw->worker.Post([done = std::move(done)] {
            if (done) {
                done(ReadyStatus());
            }
        });
        return;
    }
    raw->waiting.push_back(std::move(done));
    if (raw->initializing) {
        return;
    }
    raw->initializing = true;
    // Reads the settings directly because the mutex is already held here; Settings() would lock it
    // a second time and deadlock.
    raw->worker.PostAfter(raw->settings.initLatency, [raw] {
        std::vector<std::function<void(const AdNetworkStatus&)>> waiting;
        {
            std::lock_guard inner(raw->mutex);
            raw->initialized = true;
            raw->initializing = false;
            // The handlers are taken out under the lock but called after it is released, so they
            // can use the network themselves, such as by calling IsInitialized or CreateBanner.
            std::swap(waiting, raw->waiting);
        }
        for (auto& handler : waiting) {
            if (handler) {
                handler(ReadyStatus());
            }
        }
    });
}

bool SimulatedAdNetwork::IsInitialized() const {
    return backend_->Initialized();
}

// Replaces the whole set. Show and OpenInspector read it when they are called, so a page already
// up keeps its lines.
void SimulatedAdNetwork::SetRequestSettings(const AdRequestSettings& settings) {
    std::lock_guard lock(backend_->mutex);
    backend_->request = settings;
}

AdRequestSettings SimulatedAdNetwork::requestSettings() const {
    std::lock_guard lock(backend_->mutex);
    return backend_->request;
}

std::unique_ptr<FullscreenAd> SimulatedAdNetwork::CreateFullscreenAd(
    AdFormat format, std::string unitId, FullscreenAdHandlers handlers) {
    // The ad turns this shared pointer into a weak one, so ads left over do not keep the backend
    // alive.
    return std::make_unique<SimFullscreenAd>(backend_, format, std::move(unitId),
                                             std::move(handlers));
}

std::unique_ptr<BannerAd> SimulatedAdNetwork::CreateBanner(std::string unitId,
                                                           BannerHandlers handlers) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(backend_->mutex);
        // Ids count up from 1 and are not reused, so a new banner cannot be mistaken for one
        // destroyed earlier.
        id = backend_->nextBanner++;
    }
    return std::make_unique<SimBanner>(backend_, id, std::move(unitId), std::move(handlers));
}

void SimulatedAdNetwork::OpenInspector(std::function<void(const std::optional<AdError>&)> closed) {
    Backend* raw = backend_.get();
    // Refusals and a normal close take the same way: the callback runs on the worker, not inside
    // OpenInspector, and a null callback is skipped.
    auto report = [raw, closed](std::optional<AdError> error) {
        raw->worker.Post([closed, error] {
            if (closed) {
                closed(error);
            }
        });
    };
    AdRequestSettings request = requestSettings();
    // Having at least one test device id is enough; the ids are not compared with this machine.
    if (request.testDeviceIds.empty()) {
        report(AdError{AdErrorCode::NotTestDevice,
                       "the inspector opens on test devices only, and none are set"});
        return;
    }
    AdScreen::Page page;
    page.kind = AdScreen::Kind::Inspector;
    page.title = "Ad inspector";
    // These lines are built once at opening, so later changes do not show on an open page.
    page.lines = {Describe(raw->Settings()),
                  std::string("initialised: ") + (raw->Initialized() ? "yes" : "no"),
                  "test devices: " + std::to_string(request.testDeviceIds.size())};
    // No error means that the inspector was shown and then closed.
    page.closed = [report] { report(std::nullopt); };
    if (!raw->screen.Present(std::move(page))) {
        report(AdError{AdErrorCode::AlreadyShowing, "another page is on the screen"});
    }
}

AdSettings SimulatedAdNetwork::settings() const {
    return backend_->Settings();
}

// The reference points into the backend, so don't keep it beyond this network's life.
AdScreen& SimulatedAdNetwork::screen() {
    return backend_->screen;
}

Worker& SimulatedAdNetwork::worker() {
    return backend_->worker;
}

}  // namespace engine::platform
