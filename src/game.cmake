# The game's presentation: screen framework, presentation services, common widgets, reward flights.
# Other presentation layers (play field, game view) add their sources to this library.
add_library(tumble_game STATIC
  Framework/Core/CameraBrain.cpp
  Framework/Core/CameraManager.cpp
  Framework/Core/FPSDisplay.cpp
  Framework/Core/IdList.cpp
  Framework/Core/StateManager.cpp
  Framework/Core/TransformUtils.cpp
  Framework/UI/BasePopupView.cpp
  Framework/UI/BaseView.cpp
  Framework/UI/OverlayManager.cpp
  Framework/UI/SafeAreaFitter.cpp
  Framework/UI/SafeAreaRectTransform.cpp
  Framework/UI/UIBouncingScale.cpp
  Framework/UI/UIManager.cpp
  Framework/UI/UIParticleSystem.cpp
  Framework/UI/UIParticleTargetFollow.cpp
  Framework/UI/UIView.cpp
  Framework/UI/ViewAnimationPlayer.cpp
  Framework/Sound/SoundAsset.cpp
  Framework/Sound/SoundManager.cpp
  Framework/FX/HapticManager.cpp
  Framework/FX/Particles/ParticleManager.cpp
  Framework/Pool/Pool.cpp
  Framework/Shared/Bouncable.cpp
  Framework/Shared/Spinner.cpp
  Framework/Demo/WidgetsDemo.cpp
  Controllers/Scenes/OverlayAnimator.cpp
  UI/ActionBadge.cpp
  UI/ActionPopup.cpp
  UI/BaseCounter.cpp
  UI/BouncableCounter.cpp
  UI/BouncyEffect.cpp
  UI/Bubble.cpp
  UI/CircularProgressBar.cpp
  UI/LevelRatingPanel.cpp
  UI/LinearProgressBar.cpp
  UI/LoaderButton.cpp
  UI/NoticePanel.cpp
  UI/QualifierButton.cpp
  UI/Textable.cpp
  UI/TimeSpanExtensions.cpp
  UI/TintableButton.cpp
  UI/ToggleButton.cpp
  UI/UIBuilder.cpp
  UI/UISkin.cpp
  UI/UIText.cpp
  Localize/TextStaticLocalizer.cpp
  Localize/ImageStaticLocalizer.cpp
  UI/ParticleTargetEffector.cpp
  UI/Firefly.cpp
  UI/CutOutShades.cpp
  UI/InfoBubbleOverlay.cpp
  UI/TutorialHand.cpp
  UI/TutorialOverlay.cpp
  UI/GameplayTutorialOverlay.cpp
  UI/Rewards/RewardContainerArt.cpp
  UI/Rewards/RewardContainer.cpp
  UI/Rewards/GiftBox.cpp
  UI/Rewards/TreasureChest.cpp
  UI/Rewards/SafeVault.cpp
  UI/Rewards/PayoutCounter.cpp
  UI/Rewards/RewardOverlay.cpp
  UI/Rewards/RewardsDemo.cpp
  UI/Rewards/WeeklyRewardOverlay.cpp
)
target_link_libraries(tumble_game PUBLIC tumble_engine_backends tumble_engine tumble_meta tumble_online tumble_rules)
tumble_target_defaults(tumble_game)

# What the settings popup and the rating prompt stand on: links, support mail, the review flow.
target_sources(tumble_game PRIVATE
  Appendix/SettingsActions.cpp
  Features/Reviews/AppReviewManager.cpp
)
# What the support mail tells about this build.
set(TUMBLE_APPLICATION_ID "org.tumble.Tumble" CACHE STRING "the application identifier support mails name")
set_source_files_properties(Appendix/SettingsActions.cpp PROPERTIES COMPILE_DEFINITIONS
  "TUMBLE_VERSION=\"${PROJECT_VERSION}\";TUMBLE_APPLICATION_ID=\"${TUMBLE_APPLICATION_ID}\";TUMBLE_BUILD_ID=\"${CMAKE_BUILD_TYPE}-${CMAKE_SYSTEM_PROCESSOR}\"")
