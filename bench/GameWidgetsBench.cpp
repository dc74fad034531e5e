// CPU cost of one frame of the widgets gallery (update, routines, tweens, layout, draw lists) with
// coins and stars in flight, and of a popup's open-and-close round trip through the view manager.
#include "Appendix/AnimationBroadcaster.hpp"
#include "Engine/App/App.hpp"
#include "Engine/Core/Log.hpp"
#include "Engine/Render/NullRenderer.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/SceneManager.hpp"
#include "Engine/UI/CanvasGroup.hpp"
#include "Framework/Demo/WidgetsDemo.hpp"
#include "Framework/UI/PopupOptions.hpp"
#include "Framework/UI/UIManager.hpp"
#include "Framework/UI/UIView.hpp"

#include <benchmark/benchmark.h>

using namespace Engine;

static void BM_WidgetsGalleryFrame(benchmark::State& state)
{
    Log::SetMinimumLevel(LogLevel::Error);
    // Declared before the app and the resource cache, which both hold its address, so it is
    // destroyed after them.
    Render::NullRenderer renderer;
    App app(AppSettings{1080, 1920});
    app.SetRenderer(&renderer);
    Resources::ResourceCache resources(&renderer);
    Norva::Demo::WidgetsDemo::Build(resources);
    app.RunSeconds(0.5);
    int frame = 0;
    // Passes 0, 60, 120 and so on launch a new flight. As each pass steps 1/60 s, that is one
    // launch per simulated second, whatever the machine's real speed.
    for (auto _ : state)
    {
        // Keep a flight in the air.
        if (frame++ % 60 == 0)
            SW::Appendix::AnimationBroadcaster::AnimateCurrency(20, Norva::Features::Economy::Currency::Coins,
                                                                1.0f);
        app.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_WidgetsGalleryFrame)->Unit(benchmark::kMicrosecond);

// Times a whole round trip, so the result covers every frame the popup needs to open and to close,
// not a single frame.
static void BM_PopupOpenCloseRoundTrip(benchmark::State& state)
{
    Log::SetMinimumLevel(LogLevel::Error);
    Render::NullRenderer renderer;
    App app(AppSettings{1080, 1920});
    app.SetRenderer(&renderer);
    Resources::ResourceCache resources(&renderer);
    Norva::Demo::WidgetsDemo::Build(resources);
    // Lets the gallery run for five simulated seconds before the popup is first opened.
    app.RunSeconds(5.0);
    auto* ui = Norva::UI::UIManager::Instance();
    auto* popup = ui->GetView("p_generic");
    for (auto _ : state)
    {
        ui->OpenViewAdditive("p_generic",
                             Norva::UI::PopupOptions{"bench", "Title", "Text", "Ok", true, true});
        // Opening counts as finished once the popup's group accepts input; only then is the close
        // requested.
        while (!popup->Group()->Interactable)
            app.Step(1.0f / 60.0f);
        ui->CloseView("p_generic");
        // Stepping on until the view reports itself closed makes the next pass start from a closed
        // popup.
        while (popup->IsOpened())
            app.Step(1.0f / 60.0f);
    }
}
BENCHMARK(BM_PopupOpenCloseRoundTrip)->Unit(benchmark::kMillisecond);
