# The engine's backends: OpenGL renderer, Bullet physics, SDL2_mixer audio, resources, SDL platform.
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TINYGLTF REQUIRED IMPORTED_TARGET tinygltf)

add_library(tumble_engine_backends STATIC
  Engine/Audio/AudioClip.cpp
  Engine/Audio/AudioDevice.cpp
  Engine/Audio/AudioMixer.cpp
  Engine/Audio/Limiter.cpp
  Engine/Audio/AudioSource.cpp
  Engine/Physics/BoxBoxAlgorithm.cpp
  Engine/Physics/Collider.cpp
  Engine/Physics/PhysicsWorld.cpp
  Engine/Physics/PileScene.cpp
  Engine/Physics/RigidBody.cpp
  Engine/Platform/Browser.cpp
  Engine/Platform/Mail.cpp
  Engine/Platform/ReviewPage.cpp
  Engine/Platform/Haptics.cpp
  Engine/Platform/ScreenSaver.cpp
  Engine/Platform/Display.cpp
  Engine/Platform/SdlSystem.cpp
  Engine/Platform/SdlWindow.cpp
  Engine/Render/GlRenderer.cpp
  Engine/Render/MeshBuilder.cpp
  Engine/Render/NullRenderer.cpp
  Engine/Render/ParticleEmitter.cpp
  Engine/Render/ParticleSystem.cpp
  Engine/Render/RenderPlan.cpp
  Engine/Render/UiParticleEmitter.cpp
  Engine/Resources/FontAtlas.cpp
  Engine/Resources/GlbLoader.cpp
  Engine/Resources/Image.cpp
  Engine/Resources/ResourceCache.cpp
)
target_include_directories(tumble_engine_backends SYSTEM PUBLIC ${BULLET_INCLUDE_DIRS})
target_link_libraries(tumble_engine_backends
  PUBLIC tumble_core ${BULLET_LIBRARIES} SDL2::SDL2
  PRIVATE PkgConfig::EPOXY PkgConfig::SDL2_MIXER PkgConfig::STB PkgConfig::TINYGLTF Freetype::Freetype
)
if(TARGET tumble_engine)
  target_link_libraries(tumble_engine_backends PUBLIC tumble_engine)
endif()
tumble_target_defaults(tumble_engine_backends)
