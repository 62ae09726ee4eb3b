/*
 * Registers the screens' component classes one by one with the registry it is given. The function
 * keeps no state of its own; the template argument alone tells the registry which class is meant,
 * which is why the header of each class is included above.
 */
#include "screens/register_screens.h"

#include "engine/core/component_registry.h"
#include "screens/edge_area.h"
#include "screens/game_panel.h"
#include "screens/hint_panel.h"
#include "screens/init_ctrl.h"
#include "screens/log_viewer.h"
#include "screens/login_panel.h"
#include "screens/main.h"
#include "screens/main_panel.h"
#include "screens/pause_panel.h"
#include "screens/select_cell.h"
#include "screens/service_term_panel.h"
#include "screens/setting_panel.h"
#include "screens/switch_toggle.h"
#include "screens/test_gm.h"
#include "screens/tutorial_panel.h"

void RegisterScreenComponents(engine::ComponentRegistry& registry) {
    // A new screen component needs its own line here before content can name it.
    registry.Register<InitCtrl>();
    registry.Register<ServiceTermPanel>();
    registry.Register<LoginPanel>();
    registry.Register<LogViewer>();
    registry.Register<Main>();
    registry.Register<MainPanel>();
    registry.Register<SelectCell>();
    registry.Register<EdgeArea>();
    registry.Register<GamePanel>();
    registry.Register<HintPanel>();
    registry.Register<PausePanel>();
    registry.Register<TutorialPanel>();
    registry.Register<SettingPanel>();
    registry.Register<SwitchToggle>();
    registry.Register<TestGM>();
}
