#pragma once
// Simulated advert canvases for builds without native adverts: each listens to the client events
// of its advert kind, shows itself on one and hides on another or on its close button (the child
// "Panel/AD/Close"). They start hidden. Hiding switches the canvas on the same object off.
#include <vector>

#include "engine/core/Behaviour.h"
#include "publisher/nonative/ClientEvents.h"

namespace VexorSDK {

class SimulatedAdCanvas : public Engine::Behaviour, public IClientEventListener {
    ZE_OBJECT(SimulatedAdCanvas, "VexorSDK.SimulatedAdCanvas", Engine::Behaviour)

public:
    static constexpr const char* ClosePath = "Panel/AD/Close";

    bool isShown() const { return _shown; }
    void Show();
    void Hide();
    // The close button's operation.
    virtual void Close() { Hide(); }

    void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The events that show and hide this canvas (hide may be empty: close only).
    virtual std::vector<ClientEventType> ShowEvents() const = 0;
    virtual std::vector<ClientEventType> HideEvents() const { return {}; }
    virtual void OnShown(const ClientEventParams&) {}

private:
    bool _shown = false;
};

class UiCanvas_Banner : public SimulatedAdCanvas {
    ZE_OBJECT(UiCanvas_Banner, "VexorSDK.UiCanvas_Banner", SimulatedAdCanvas)
protected:
    std::vector<ClientEventType> ShowEvents() const override { return {ClientEventType::OpenBanner}; }
    std::vector<ClientEventType> HideEvents() const override { return {ClientEventType::HiddenBanner}; }
};

class UiCanvas_BigNative : public SimulatedAdCanvas {
    ZE_OBJECT(UiCanvas_BigNative, "VexorSDK.UiCanvas_BigNative", SimulatedAdCanvas)
protected:
    std::vector<ClientEventType> ShowEvents() const override { return {ClientEventType::OpenBigNative}; }
    std::vector<ClientEventType> HideEvents() const override { return {ClientEventType::HidenBigNative}; }
};

class UiCanvas_Inters : public SimulatedAdCanvas {
    ZE_OBJECT(UiCanvas_Inters, "VexorSDK.UiCanvas_Inters", SimulatedAdCanvas)
protected:
    std::vector<ClientEventType> ShowEvents() const override { return {ClientEventType::OpenInters}; }
};

// Closing it grants the simulated reward: the reward code "1", then the canvas hides.
class UiCanvas_RewardVideo : public SimulatedAdCanvas {
    ZE_OBJECT(UiCanvas_RewardVideo, "VexorSDK.UiCanvas_RewardVideo", SimulatedAdCanvas)
public:
    void Close() override;

protected:
    std::vector<ClientEventType> ShowEvents() const override { return {ClientEventType::OpenRewardVideo}; }
};

// Moves its icon (the child "Panel/AD") to the two numbers of the event, as an anchored position.
class UiCanvas_Icon : public SimulatedAdCanvas {
    ZE_OBJECT(UiCanvas_Icon, "VexorSDK.UiCanvas_Icon", SimulatedAdCanvas)
protected:
    std::vector<ClientEventType> ShowEvents() const override { return {ClientEventType::OpenIcon}; }
    std::vector<ClientEventType> HideEvents() const override { return {ClientEventType::HiddenIcon}; }
    void OnShown(const ClientEventParams& param) override;
};

// Its sound and vertical toggles do nothing.
class UiCanvas_Setting : public SimulatedAdCanvas {
    ZE_OBJECT(UiCanvas_Setting, "VexorSDK.UiCanvas_Setting", SimulatedAdCanvas)
protected:
    std::vector<ClientEventType> ShowEvents() const override { return {ClientEventType::OpenSettingPanel}; }
};

}  // namespace VexorSDK
