#pragma once

#include <any>
#include <string>

#include "engine/core/component.h"
#include "frame/socket_dispatcher.h"

// The start-up scene's controller: terms on the first run, the loading screen, the login, and
// the first scene (level 1 on the first run, the level select afterwards).
class InitCtrl : public engine::Component {
  public:
    // How long the flow waits, from the start of the login, for the login server's reply,
    // login success, module data and the server time before it starts offline.
    static constexpr float kOnlineWaitSeconds = 15;

    void StartUp();
    void Init();
    void PlayGame();
    void InitSDK();

    void OnLogin2002Message(const Bytes* buffer);
    void OnLogin4002Message(const Bytes* buffer);
    void On4001Message(const Bytes* buffer);
    void OnLogin1004Message(const Bytes* buffer);
    void OffLineLogin(const Bytes* buffer);
    void OnGMEnable(std::any p);
    void LOG_Enable(std::any p);

    bool firstEnterGame() const;

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Checks the level table against the scenes and every panel template; when a level could
    // not be entered or a panel not be shown, says why and ends the run with exit code 1.
    bool ContentReachable();
    // The scene PlayGame enters, applying --level when it was given.
    std::string FirstScene() const;

    bool m_StartUp = false;
    bool hasLogged = false;
    bool gmRegistered_ = false;
    bool logRegistered_ = false;
    bool socketRegistered_ = false;
    bool loginStarted_ = false;
    // Unscaled seconds since the login started, while the flow waits for the servers.
    float onlineWait_ = 0;
};
