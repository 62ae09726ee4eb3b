/*
 * Hands the registry each of the SDK layer's component classes in turn; a class without a line
 * here is not registered by this function.
 */
#include "sdk/register_sdk.h"

#include "engine/core/component_registry.h"
#include "sdk/ad_mgr.h"
#include "sdk/ad_state_mono.h"
#include "sdk/analytics_mgr.h"
#include "sdk/native_share.h"
#include "sdk/sdk_mgr.h"

void RegisterSdkComponents(engine::ComponentRegistry& registry) {
    registry.Register<SDKMgr>();
    registry.Register<AdMgr>();
    registry.Register<AnalyticsMgr>();
    registry.Register<AdStateMono>();
    registry.Register<NativeShare>();
}
