# The engine framework: routines, scene graph, tweens, animation clips, input, the UI toolkit and
# the frame loop. Everything runs headless on the virtual clock.
tumble_add_gtest(tumble_engine_tests
  SOURCES
    Engine/App/AppTest.cpp
    Engine/App/FrameStatsTest.cpp
    Engine/Animation/AnimationTest.cpp
    Engine/Core/CommandLineTest.cpp
    Engine/Core/RoutineTest.cpp
    Engine/Input/InputTest.cpp
    Engine/Scene/CameraTest.cpp
    Engine/Scene/NodeTest.cpp
    Engine/Tween/EaseTest.cpp
    Engine/Tween/SequenceTest.cpp
    Engine/Tween/TweenTest.cpp
  LIBS tumble_engine
  LABELS unit
)

tumble_add_gtest(tumble_engine_ui_tests
  SOURCES
    Engine/UI/EventSystemTest.cpp
    Engine/UI/ImageTextTest.cpp
    Engine/UI/InputFieldTest.cpp
    Engine/UI/LayoutGroupTest.cpp
    Engine/UI/RectTransformTest.cpp
    Engine/UI/ScrollRectTest.cpp
    Engine/UI/TextFitTest.cpp
  LIBS tumble_engine
  LABELS ui
)
