# The engine's backends: OpenGL renderer, Bullet physics, SDL2_mixer audio, resources, SDL platform.
find_package(Bullet REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Freetype REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(TINYGLTF REQUIRED IMPORTED_TARGET tinygltf)

add_library(tumble_engine_backends STATIC
  Engine/Physics/Collider.cpp
  Engine/Physics/RigidBody.cpp
  Engine/Physics/PhysicsWorld.cpp
  Engine/Physics/PileScene.cpp
)
target_include_directories(tumble_engine_backends SYSTEM PUBLIC ${BULLET_INCLUDE_DIRS})
target_link_libraries(tumble_engine_backends
  PUBLIC tumble_core ${BULLET_LIBRARIES}
)
if(TARGET tumble_engine)
  target_link_libraries(tumble_engine_backends PUBLIC tumble_engine)
endif()
tumble_target_defaults(tumble_engine_backends)
