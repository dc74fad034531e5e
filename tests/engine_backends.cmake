tumble_add_gtest(tumble_backend_physics_tests
  SOURCES
    Engine/Physics/BoxBoxAlgorithmTest.cpp
    Engine/Physics/PhysicsWorldTest.cpp
    Engine/Physics/RigidBodyTest.cpp
    Engine/Physics/PileSceneTest.cpp
  LIBS tumble_engine_backends
  LABELS unit
)

tumble_add_gtest(tumble_backend_render_tests
  SOURCES
    Engine/Render/GlRendererTest.cpp
    Engine/Render/GlShadersTest.cpp
    Engine/UI/InputFieldRenderTest.cpp
  LIBS tumble_engine_backends
  LABELS ui
)
# Shaders are checked offline as GLSL ES 3.00 with the reference compiler (glslang-tools).
find_program(TUMBLE_GLSLANG_VALIDATOR glslangValidator REQUIRED)
target_compile_definitions(tumble_backend_render_tests PRIVATE TUMBLE_GLSLANG_VALIDATOR="${TUMBLE_GLSLANG_VALIDATOR}")

tumble_add_gtest(tumble_backend_render_plan_tests
  SOURCES
    Engine/Render/MeshBuilderTest.cpp
    Engine/Render/RenderPlanTest.cpp
    Engine/Render/UiParticleEmitterTest.cpp
  LIBS tumble_engine_backends
  LABELS unit
)

tumble_add_gtest(tumble_backend_resources_tests
  SOURCES
    Engine/Resources/ResourceCacheTest.cpp
    Engine/Resources/FontAtlasTest.cpp
  LIBS tumble_engine_backends
  LABELS unit
)

tumble_add_gtest(tumble_backend_audio_tests
  SOURCES
    Engine/Audio/AudioTest.cpp
  LIBS tumble_engine_backends
  LABELS unit
)

tumble_add_gtest(tumble_backend_platform_tests
  SOURCES
    Engine/Platform/DisplayTest.cpp
    Engine/Platform/PlatformTest.cpp
    Engine/Platform/SdlWindowTest.cpp
  LIBS tumble_engine_backends tumble_platform
  LABELS unit
)

# Starts an X server (Xvfb) of its own, so it runs alone in its program.
tumble_add_gtest(tumble_backend_density_tests
  SOURCES
    Engine/Platform/DensityTest.cpp
  LIBS tumble_engine_backends
  LABELS ui
)

tumble_add_gtest(tumble_backend_demo_tests
  SOURCES
    Engine/Render/EngineDemoTest.cpp
  LIBS tumble_engine_backends
  LABELS ui
)
add_dependencies(tumble_backend_demo_tests tumble)
