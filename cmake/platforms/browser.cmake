# The browser's backends (see desktop.cmake).
# Core: the page drives the frames; content as the files the page preloads.
set(PONDHOP_CORE_BACKENDS engine_browser.cpp platform_facts_posix.cpp)
# Platform: the stand-ins with the page's tabs, clipboard and vibration.
set(PONDHOP_PLATFORM_BACKENDS browser_platform.cpp browser_effects.cpp)
# Render: the font ships with the page; there is no fontconfig.
set(PONDHOP_FONT_LOOKUP font_lookup_browser.cpp)
set(PONDHOP_FONT_MODULES)
