#pragma once
// The build's distribution channel and analytics back end, authored once in the scene. The service
// facade reads it when it first chooses its channel implementation; analytics reads it on each use.
#include "engine/core/Text.h"
#include "publisher/SceneSingleton.h"

class GameSetting : public SceneSingleton<GameSetting> {
    ZE_OBJECT(GameSetting, "GameSetting", SceneSingleton<GameSetting>)

public:
    enum class ChannelType { Android = 0, Ios = 1, WeiXin = 2, TiKTok = 3, NoAd = 4 };
    enum class AnalyticsType { NoAnalytics = 0, GravityEngine = 1 };

    ChannelType appChannelType = ChannelType::Android;
    AnalyticsType analyticsType = AnalyticsType::NoAnalytics;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("appChannelType", appChannelType);
        v("analyticsType", analyticsType);
    }

    bool IsAndroid() const { return appChannelType == ChannelType::Android; }
    bool IsIos() const { return appChannelType == ChannelType::Ios; }
    bool IsWeiXin() const { return appChannelType == ChannelType::WeiXin; }
    bool IsTiKTok() const { return appChannelType == ChannelType::TiKTok; }
    bool IsNoAd() const { return appChannelType == ChannelType::NoAd; }
    bool isGravityEngine() const { return analyticsType == AnalyticsType::GravityEngine; }
};
