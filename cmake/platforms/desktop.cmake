# The desktop's backends, one list per engine module that has platform parts. The build reads
# the file of PONDHOP_PLATFORM; a new platform is a new file beside this one.
# Core: a frame loop that owns its thread; content as the files of the assets folder; the
# device as the environment and the firmware tell of it.
set(PONDHOP_CORE_BACKENDS engine_desktop.cpp platform_facts_posix.cpp)
# Platform: the phone SDKs' stand-ins with the system's browser and clipboard.
set(PONDHOP_PLATFORM_BACKENDS desktop_platform.cpp desktop_vibration.cpp)
# Render: fonts found through fontconfig.
set(PONDHOP_FONT_LOOKUP font_lookup.cpp)
set(PONDHOP_FONT_MODULES fontconfig)
