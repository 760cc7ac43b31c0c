# engine_ui_widgets: touch routing (EventSystem) and the widgets that take touches, on top of
# engine_ui's rectangles, images, texts and groups.
swarmline_module(engine_ui_widgets
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/GroupState.cpp ${CMAKE_CURRENT_LIST_DIR}/EventSystem.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Selectable.cpp ${CMAKE_CURRENT_LIST_DIR}/Button.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Toggle.cpp ${CMAKE_CURRENT_LIST_DIR}/SliderDragHandler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScrollRect.cpp ${CMAKE_CURRENT_LIST_DIR}/GridLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputField.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UiTweens.cpp
  DEPS engine_ui engine_input engine_tween engine_core)
