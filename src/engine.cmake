# The engine framework: frame loop, scene graph, tweens, animation clips, input and the UI toolkit.
# Pure C++ on tumble_core; the backends (GL, Bullet, SDL, FreeType) live in tumble_engine_backends.

add_library(tumble_engine STATIC
  Engine/App/App.cpp
  Engine/App/FrameStats.cpp
  Engine/App/TerminationSignals.cpp
  Engine/Animation/Animation.cpp
  Engine/Animation/AnimationClip.cpp
  Engine/Animation/AnimationCurve.cpp
  Engine/Scene/Camera.cpp
  Engine/Scene/Component.cpp
  Engine/Scene/Light.cpp
  Engine/Scene/MeshRenderer.cpp
  Engine/Scene/Node.cpp
  Engine/Scene/NodeTemplate.cpp
  Engine/Scene/Orientation.cpp
  Engine/Scene/Scene.cpp
  Engine/Scene/SceneManager.cpp
  Engine/Input/Input.cpp
  Engine/Platform/Clipboard.cpp
  Engine/Tween/Ease.cpp
  Engine/Tween/Path.cpp
  Engine/Tween/Sequence.cpp
  Engine/Tween/Tween.cpp
  Engine/Tween/TweenCore.cpp
  Engine/Tween/TweenManager.cpp
  Engine/Tween/Tweens.cpp
  Engine/UI/Button.cpp
  Engine/UI/Canvas.cpp
  Engine/UI/CanvasGroup.cpp
  Engine/UI/CanvasScaler.cpp
  Engine/UI/EventSystem.cpp
  Engine/UI/GridLayoutGroup.cpp
  Engine/UI/HorizontalOrVerticalLayoutGroup.cpp
  Engine/UI/Image.cpp
  Engine/UI/InputField.cpp
  Engine/UI/InputFieldCaret.cpp
  Engine/UI/ModelImage.cpp
  Engine/UI/LayoutGroup.cpp
  Engine/UI/RectTransform.cpp
  Engine/UI/SafeArea.cpp
  Engine/UI/ScrollRect.cpp
  Engine/UI/Selectable.cpp
  Engine/UI/Sprite.cpp
  Engine/UI/Text.cpp
  Engine/UI/Toggle.cpp
  Engine/UI/ToggleGroup.cpp
  Engine/UI/UiTweens.cpp
  Engine/UI/Widget.cpp
)
target_link_libraries(tumble_engine PUBLIC tumble_core)
tumble_target_defaults(tumble_engine)
