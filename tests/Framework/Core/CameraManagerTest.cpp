/*
 * Checks that a state change selects the linked virtual camera, that the scene's camera follows it
 * through the brain, and that a shake works with and without a rig. The fixture builds an app with
 * a tagged main camera and a state manager. A test then adds a brain if it needs one, creates the
 * camera manager, and steps the app so that components can act.
 */
#include "Framework/Core/CameraManager.hpp"

#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Scene/Camera.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Framework/Core/CameraBrain.hpp"
#include "Framework/Core/StateManager.hpp"
#include "Framework/Core/VirtualCamera.hpp"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Norva::Core;

namespace
{
class CameraManagerTest : public ::testing::Test
{
protected:
    // The app has to stay the first member: the initialisers below create nodes in the active
    // scene.
    App app{AppSettings{540, 960}};
    Node* cameraNode = MakeCamera();
    StateManager* states = SceneManager::ActiveScene()->CreateNode("States")->AddComponent<StateManager>();

    static Node* MakeCamera()
    {
        Node* node = SceneManager::ActiveScene()->CreateNode("Main Camera");
        node->SetTag("MainCamera");
        node->AddComponent<Camera>();
        return node;
    }
    // The two cameras stand at different places, so the position of the main camera tells which
    // one it follows.
    Node* MakeRig()
    {
        Node* root = SceneManager::ActiveScene()->CreateNode("VCams");
        Node* menu = root->CreateChild("Menu");
        menu->SetPosition({0, 5, -5});
        menu->AddComponent<VirtualCamera>();
        Node* game = root->CreateChild("Game");
        game->SetPosition({0, 10, -2});
        game->AddComponent<VirtualCamera>();
        return root;
    }
    CameraManager* MakeManager(Node* root)
    {
        // The node joins the scene after its fields are filled in, so the manager enters it with
        // its root and links already set.
        auto node = Node::Create("Cameras");
        auto* manager = node->AddComponent<CameraManager>();
        manager->m_virtualCamerasRoot = root;
        // Each pair links a state name to the name of a child under the root.
        manager->m_autolinkedCameras = {{"game", "Game"}, {"menu", "Menu"}};
        SceneManager::ActiveScene()->Root()->AddChild(node);
        return manager;
    }
};
} // namespace

TEST_F(CameraManagerTest, AStateLinkSwitchesTheLiveCameraAndTheBrainFollows)
{
    // With no blend time one step is enough to reach the target; otherwise the camera would still
    // be on its way.
    cameraNode->AddComponent<CameraBrain>()->BlendTime = 0.0f;
    CameraManager* cameras = MakeManager(MakeRig());
    ASSERT_TRUE(cameras->HasEnabledBrain());
    states->ChangeState("game");
    EXPECT_EQ(cameras->GetCurrentCamera(), cameras->GetVirtualCamera("Game"));
    // The live camera is raised to priority 10 and the other stays at 0, which is how the brain
    // can tell them apart.
    EXPECT_EQ(cameras->GetVirtualCamera("Game")->Priority, 10);
    EXPECT_EQ(cameras->GetVirtualCamera("Menu")->Priority, 0);
    app.Step(1.0f / 60.0f);
    EXPECT_NEAR((cameraNode->Position() - Vector3{0, 10, -2}).Magnitude(), 0.0f, 1e-4f);
    states->ChangeState("menu");
    app.Step(1.0f / 60.0f);
    EXPECT_NEAR((cameraNode->Position() - Vector3{0, 5, -5}).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(CameraManagerTest, WithoutARootSwitchingIsReported)
{
    CameraManager* cameras = MakeManager(nullptr);
    Log::Capture capture;
    cameras->SwitchToVirtualCamera("Game");
    EXPECT_EQ(capture.Count(LogLevel::Warning, "No Virtual Cameras root defined"), 1u);
}

TEST_F(CameraManagerTest, AShakeWithoutARigReturnsTheCameraToItsStart)
{
    cameraNode->SetLocalPosition({1, 2, 3});
    CameraManager* cameras = MakeManager(nullptr);
    cameras->Shake(0.3f, 0.2f);
    app.Step(1.0f / 60.0f);
    EXPECT_GT((cameraNode->LocalPosition() - Vector3{1, 2, 3}).Magnitude(), 0.0f);
    // The second argument of Shake bounds the offset here, and the extra 0.0001 leaves room for
    // rounding.
    EXPECT_LE((cameraNode->LocalPosition() - Vector3{1, 2, 3}).Magnitude(), 0.2001f);
    app.RunSeconds(0.5);
    // After 0.5 seconds the 0.3 second shake is over. The comparison is exact, so the start
    // position must be put back as it was, without drift.
    EXPECT_EQ(cameraNode->LocalPosition(), (Vector3{1, 2, 3}));
}

TEST_F(CameraManagerTest, AShakeWithARigDrivesTheNoiseForItsDuration)
{
    cameraNode->AddComponent<CameraBrain>();
    CameraManager* cameras = MakeManager(MakeRig());
    // With a rig the shake goes through the virtual cameras' noise: the amplitude gain becomes 1
    // and the second argument becomes the frequency gain.
    cameras->Shake(0.3f, 2.0f);
    EXPECT_EQ(cameras->GetVirtualCamera("Game")->AmplitudeGain, 1.0f);
    EXPECT_EQ(cameras->GetVirtualCamera("Game")->FrequencyGain, 2.0f);
    // Runs past the 0.3 seconds, after which both gains must be zero or the noise would go on.
    app.RunSeconds(0.5);
    EXPECT_EQ(cameras->GetVirtualCamera("Menu")->AmplitudeGain, 0.0f);
    EXPECT_EQ(cameras->GetVirtualCamera("Menu")->FrequencyGain, 0.0f);
}
