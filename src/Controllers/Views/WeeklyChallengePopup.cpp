/*
 * Shows the week's challenge as a scrolling ladder of step cells below a header with the item's
 * model and the time left. ShouldOpen fills the cells, places the model and rests the list at its
 * top; the callback it returns starts the particles and scrolls to the step in progress. While
 * enabled, the popup refills the cells when the ledger's state changes and the time when its timer
 * is reported, and LateUpdate fits the grand prize's band and shadow to the scroll position.
 * Closing stops the effects and destroys the model, which the next opening makes anew.
 */
#include "Controllers/Views/WeeklyChallengePopup.hpp"

#include "Engine/Core/Log.hpp"
#include "Engine/Render/UiParticleEmitter.hpp"
#include "Engine/Resources/ResourceCache.hpp"
#include "Engine/Scene/Node.hpp"
#include "Engine/Tween/Tweens.hpp"
#include "Engine/UI/Button.hpp"
#include "Engine/UI/ContentSizeFitter.hpp"
#include "Engine/UI/HorizontalOrVerticalLayoutGroup.hpp"
#include "Engine/UI/Image.hpp"
#include "Engine/UI/ModelImage.hpp"
#include "Engine/UI/RectMask.hpp"
#include "Engine/UI/RectTransform.hpp"
#include "Engine/UI/ScrollRect.hpp"
#include "Engine/UI/Text.hpp"
#include "Engine/UI/UiTweens.hpp"
#include "Features/Timers/TimerManager.hpp"
#include "Features/WeeklyChallenge/WeeklyChallengeLedger.hpp"
#include "Models/Game/ItemManager.hpp"
#include "UI/CountdownFormat.hpp"
#include "UI/HudResources.hpp"
#include "UI/SparkleEffects.hpp"
#include "UI/UIBuilder.hpp"
#include "UI/WeeklyChallengeStepCell.hpp"

#include <algorithm>

namespace SW::Controllers::Views
{
using Norva::Features::Metagameplay::WeeklyChallengeLedger;
using Norva::Features::Metagameplay::WeeklyChallengeStep;
using SW::UI::UIBuilder;
using SW::UI::UISkin;
using SW::UI::WeeklyChallengeStepCell;

namespace
{
constexpr float kCellWidth = 880.0f;
constexpr float kCellHeight = 170.0f;
constexpr float kGrandPrizeHeight = 250.0f;
// Canvas units per model unit of the week's item in the header.
constexpr float kItemModelSize = 230.0f;

// Cuts the ending off a path for the mesh lookup: "props/key.obj" becomes "props/key". A dot that
// stands before the last slash belongs to a folder, so "props.v/key" comes back whole, as does a
// path without a dot.
std::string WithoutExtension(const std::string& path)
{
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path;
    return path.substr(0, dot);
}
} // namespace

float WeeklyChallengePopup::ScrollPositionFor(const std::vector<WeeklyChallengeStep>& steps)
{
    // Starting at 1 keeps the division below from dividing by zero, whatever ranks the list holds.
    std::int32_t highest = 1;
    const WeeklyChallengeStep* current = nullptr;
    for (const WeeklyChallengeStep& step : steps)
    {
        highest = std::max(highest, step.Rank);
        if (step.CurrentStatus == WeeklyChallengeStep::Status::InProgress)
            current = &step;
    }
    // No step in progress, which includes an empty list, is treated like the last step: the list
    // stays at the top, by the grand prize.
    if (current == nullptr || current->IsLastRank())
        return 1.0f;
    // 1 is the top of the list and 0 the bottom, where step 1 lies. With 10 steps, step 1 rests at
    // 0 / 10 = 0 and step 4 at 3 / 10 = 0.3.
    return std::clamp(static_cast<float>(current->Rank - 1) / static_cast<float>(highest), 0.0f, 1.0f);
}

// Prepares the content before the popup shows and always lets it open. Particles and scrolling are
// left to the callback, so that the move down the ladder is seen and not spent during the opening.
bool WeeklyChallengePopup::ShouldOpen(const std::any& _parameters, std::function<void()>& onOpenCallback)
{
    m_overlayShouldClose = true;
    const std::vector<WeeklyChallengeStep> steps = WeeklyChallengeLedger::GetSteps();
    BuildCells(steps);
    RefreshTime();
    PlaceItemModel();
    // Opened at the top, as the grand prize is what it is about; it then goes down to the step.
    if (m_scroll != nullptr)
    {
        // Any movement left from the last time is stopped first, as it could carry the list away
        // from the top set on the next line.
        m_scroll->StopMovement();
        m_scroll->SetVerticalNormalizedPosition(1.0f);
    }
    onOpenCallback = [this]
    {
        if (m_headerParticles != nullptr)
            m_headerParticles->System.Play();
        for (Engine::Render::UiParticleEmitter* emitter : m_grandPrizeParticles)
            emitter->System.Play();
        ScrollToCurrentStep(true);
    };
    (void)_parameters;
    return true;
}

// Moves the list to the step in progress, reading the ledger afresh so that the target fits its
// present state. Without animation it jumps there at once.
void WeeklyChallengePopup::ScrollToCurrentStep(bool animated)
{
    if (m_scroll == nullptr)
        return;
    const float target = ScrollPositionFor(WeeklyChallengeLedger::GetSteps());
    // An earlier scroll tween and the list's own movement would both go on writing the position,
    // so they end before a new target is set.
    m_scrollTween.Kill(false);
    m_scroll->StopMovement();
    if (!animated)
    {
        m_scroll->SetVerticalNormalizedPosition(target);
        return;
    }
    // Runs on unscaled time, so slowing or pausing the game time doesn't hold up the scroll, and
    // is linked to the popup's node.
    m_scrollTween = Engine::UI::UiTweens::VerticalNormalizedPosition(m_scroll, target, 0.6f)
                        .SetEase(Engine::Ease::InOutQuad)
                        .SetUnscaled()
                        .SetLink(GetNode());
}

// Brings the cells in line with the steps. The nodes are rebuilt only when the number of steps
// differs; otherwise the cells stay and just get new content, which spares the list a rebuild at
// each change of state.
void WeeklyChallengePopup::BuildCells(const std::vector<WeeklyChallengeStep>& steps)
{
    if (m_content == nullptr)
        return;
    if (m_cells.size() != steps.size())
    {
        // Each cell sits in a slot of its own made below, so its parent is destroyed; destroying
        // only the cell would leave an empty slot in the column.
        for (WeeklyChallengeStepCell* cell : m_cells)
            Engine::Node::Destroy(cell->GetNode()->Parent());
        m_cells.clear();
        // These emitters hang under the grand prize's cell, which has just been destroyed, so
        // their pointers must go too.
        m_grandPrizeParticles.clear();
        UIBuilder content(m_content->GetNode());
        // Counts down because the column is filled from the top. The test lowers k before the body
        // runs, so with 5 steps k goes 4, 3, 2, 1, 0, making "Step5" first as the grand prize and
        // "Step1" last; with no steps the body never runs.
        for (std::size_t k = steps.size(); k-- > 0;)
        {
            const bool grand = k + 1 == steps.size();
            const float height = grand ? kGrandPrizeHeight : kCellHeight;
            UIBuilder slot = content.Item("Step" + std::to_string(k + 1), -1, height, 1, -1);
            WeeklyChallengeStepCell* cell = WeeklyChallengeStepCell::Create(
                slot.Node(), "Cell", {kCellWidth, height}, CT_CELL_SPACING, grand);
            if (grand && cell->m_rewardRoot != nullptr)
            {
                auto* glow =
                    SW::UI::SparkleEffects::CreateGlow(cell->m_rewardRoot, 300.0f, UISkin::Gold, false);
                // Moved to the front of the child list so that the glow lies behind the reward
                // already there; the twinkles stay after it.
                glow->GetNode()->SetSiblingIndex(0);
                m_grandPrizeParticles.push_back(glow);
                m_grandPrizeParticles.push_back(
                    SW::UI::SparkleEffects::CreateTwinkles(cell->m_rewardRoot, 90.0f, UISkin::Gold, false));
            }
            m_cells.push_back(cell);
        }
    }
    for (std::size_t j = 0; j < m_cells.size(); ++j)
    {
        // Cells run from the top and steps from the bottom: with 5 steps, cell 0 shows steps[4]
        // and cell 4 shows steps[0]. After the rebuild above both lists have the same length, so
        // the index can't fall below 0.
        const std::size_t index = steps.size() - 1 - j;
        m_cells[j]->Setup(steps[index], WeeklyChallengeStepCell::LockLineOf(steps, index));
    }
}

// Replaces the model in the header by that of the current item. The old one goes first, so calling
// this again doesn't leave two, and on failure the header stays empty with m_itemModel null.
void WeeklyChallengePopup::PlaceItemModel()
{
    // The swing's function holds a bare pointer to the model's node, so the tween has to end
    // before the node is destroyed.
    m_modelSwing.Kill(false);
    if (m_itemModel != nullptr)
        Engine::Node::Destroy(m_itemModel);
    m_itemModel = nullptr;
    if (m_modelHolder == nullptr)
        return;
    const auto type = WeeklyChallengeLedger::GetCurrentChallengeItemType();
    SW::Models::Game::ItemManager::ClassPtr itemClass;
    Engine::Render::MeshId mesh = Engine::Render::kInvalidId;
    Engine::Resources::ResourceCache* cache = SW::UI::HudResources::Cache();
    // The order matters: each test makes the next one possible, from the item type to its class,
    // the class's Prop path and the mesh looked up under that path without its ending.
    if (!type || !SW::Models::Game::ItemManager::Instance().TryGetClass(*type, itemClass) ||
        !itemClass->Prop || cache == nullptr || !cache->TryGetMesh(WithoutExtension(*itemClass->Prop), mesh))
    {
        Engine::Log::Error(Engine::LogTag::SW, "the weekly challenge's item has no model to show");
        return;
    }
    m_itemModel = m_modelHolder->CreateChild("ItemModel");
    auto* rect = m_itemModel->AddComponent<Engine::UI::RectTransform>();
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetSizeDelta({0, 0});
    m_itemModel->AddComponent<Engine::UI::ModelImage>()->Mesh = mesh;
    // Two units in front of the header, turned towards the viewer, and swaying a little.
    m_itemModel->SetLocalPosition({0, 0, -2.0f});
    m_itemModel->SetLocalScale(kItemModelSize);
    m_itemModel->SetLocalEulerAngles({10.0f, -22.0f, 0.0f});
    // Captured as a local pointer, so the tween turns the node it was made for and doesn't look at
    // m_itemModel, which may change.
    Engine::Node* model = m_itemModel;
    // Starts at -22, the yaw just set, so the model doesn't jump. It sways to 22 and back without
    // end, until the tween is killed or its linked node goes.
    m_modelSwing = Engine::Tweens::FromTo(-22.0f, 22.0f, 2.2f,
                                          [model](float yaw) {
                                              model->SetLocalEulerAngles({10.0f, yaw, 0.0f});
                                          })
                       .SetEase(Engine::Ease::InOutSine)
                       .SetLoops(-1, Engine::LoopType::Yoyo)
                       .SetUnscaled()
                       .SetLink(model);
}

// Ends what would otherwise go on after closing: the particles, the endless swing and the model.
// The swing is killed before its node is destroyed, and the pointer is cleared so that
// PlaceItemModel doesn't destroy the node again.
void WeeklyChallengePopup::ClearEffects()
{
    if (m_headerParticles != nullptr)
        m_headerParticles->System.Stop(true);
    for (Engine::Render::UiParticleEmitter* emitter : m_grandPrizeParticles)
        emitter->System.Stop(true);
    m_modelSwing.Kill(false);
    if (m_itemModel != nullptr)
        Engine::Node::Destroy(m_itemModel);
    m_itemModel = nullptr;
}

void WeeklyChallengePopup::CloseComplete()
{
    // The effects are cleared before the base class completes the closing.
    ClearEffects();
    BasePopupView::CloseComplete();
}

void WeeklyChallengePopup::RefreshTime()
{
    if (m_timeLabel != nullptr)
        m_timeLabel->SetText(
            SW::UI::CountdownFormat::DaysHoursMinutes(WeeklyChallengeLedger::GetRemainingTime()));
}

// Runs after the frame's scrolling has moved the content, so the band and its shadow follow the
// list's position without subscribing to it.
void WeeklyChallengePopup::LateUpdate()
{
    if (m_content == nullptr)
        return;
    // The content's top sits at 0 when the list is at its top; below 0 it is pulled down past it.
    const float y = m_content->AnchoredPosition().y;
    // Pulled down by 40, y is -40 and the band grows from 60 to 100, filling the gap that opens
    // above the cells. Scrolled the other way, y is positive and the height stays 60.
    const float height = CT_HEADER_HEIGHT + std::max(0.0f, -y);
    if (m_grandPrizeHeader != nullptr)
        m_grandPrizeHeader->SetSizeDelta({m_grandPrizeHeader->SizeDelta().x, height});
    if (m_headerShadow != nullptr)
    {
        // The shadow fades in as cells slide under the band: nothing at y = 0, 0.25 at 120 and the
        // full 0.5 from 240 on. Its place below follows the band's lower edge, also while that is
        // stretched.
        m_headerShadow->SetAlpha(0.5f * std::clamp(y / 240.0f, 0.0f, 1.0f));
        if (auto* rect = m_headerShadow->GetRectTransform())
            rect->SetAnchoredPosition({0, -height});
    }
}

void WeeklyChallengePopup::OnEnable()
{
    BasePopupView::OnEnable();
    // Emptied before subscribing, so that enabling the popup again doesn't double the handlers.
    m_tokens.clear();
    if (m_closeButton != nullptr)
        m_tokens.push_back(m_closeButton->OnClick.Subscribe([this] { OnCloseButtonClicked(); }));
    // A change of state refills the cells but leaves the scroll position alone, so the list
    // doesn't move under the player's finger.
    m_tokens.push_back(WeeklyChallengeLedger::OnStateChanged.Subscribe(
        [this] { BuildCells(WeeklyChallengeLedger::GetSteps()); }));
    if (auto* timers = Norva::Features::Timers::TimerManager::Instance())
    {
        timers->WatchTimers(
            {std::string(WeeklyChallengeLedger::CT_ChallengeTimerID)}, [this] { RefreshTime(); }, m_tokens);
    }
}

void WeeklyChallengePopup::OnDisable()
{
    m_tokens.clear();
    // The scroll tween is ended here too, so it doesn't go on moving the list of a disabled popup.
    m_scrollTween.Kill(false);
    BasePopupView::OnDisable();
}

// Builds the fixed parts under parent: header, empty list, band and shadow. The step cells and the
// model are not made here, as they depend on the ledger and come with ShouldOpen.
WeeklyChallengePopup* WeeklyChallengePopup::Build(Engine::Node* parent)
{
    UIBuilder::PopupFrame frame =
        UIBuilder(parent).Popup("WeeklyChallengePopup", {1000, 1700}, "weekly.badge.title");
    auto* popup = frame.Root->AddComponent<WeeklyChallengePopup>();
    popup->m_closeButton = frame.CloseButton;
    UIBuilder content = frame.ContentBuilder();

    // The header: the week's item turning in its light, what to do and the time left.
    UIBuilder header = content.Place("Header", {0.5f, 1.0f}, {900, 300}, {0, -10});
    header.Fill(UISkin::PanelDark, UIBuilder::Shape::Large);
    UIBuilder stage = header.Place("Item", {0, 0.5f}, {280, 280}, {20, 0});
    stage.Fill(Engine::Color{1, 1, 1, 0.12f}, UIBuilder::Shape::Disc);
    popup->m_headerParticles =
        SW::UI::SparkleEffects::CreateTwinkles(stage.Node(), 120.0f, UISkin::Frost, false);
    // The disc that carries the twinkles also serves as the holder under which PlaceItemModel
    // creates the model.
    popup->m_modelHolder = stage.Node();
    UIBuilder texts =
        header.Child("Texts", 320, 30, 30, 30).AsColumn(16, {}, Engine::UI::TextAnchor::MiddleLeft);
    texts.Item("Description", -1, 150, 1, -1)
        .Text("weekly.popup.description", UISkin::FontBody, UISkin::OnColor,
              Engine::UI::TextAnchor::MiddleLeft)
        ->Wrap = true;
    popup->m_timeLabel = texts.Item("Time", -1, 70, 1, -1)
                             .Value(UISkin::FontHeading, UISkin::Gold, Engine::UI::TextAnchor::MiddleLeft);

    // The ladder, under the grand prize's band.
    UIBuilder viewport = content.Child("Scroll", 0, 0, 0, 330);
    viewport.Fill(Engine::Color{1, 1, 1, 0}, UIBuilder::Shape::None, true);
    viewport.Node()->AddComponent<Engine::UI::RectMask>();
    auto* scroll = viewport.Node()->AddComponent<Engine::UI::ScrollRect>();
    scroll->Horizontal = false;
    UIBuilder list = viewport.Place("Content", {0.5f, 1.0f}, {0, 0});
    // Stretched across the viewport and hung from its top edge, so that the list grows downwards
    // and its y is 0 when it rests at the top, as LateUpdate expects.
    list.Rect()->SetAnchors({0, 1}, {1, 1});
    list.Rect()->SetPivot({0.5f, 1.0f});
    // The band lies over the viewport's top, so the list's upper padding is the band's 60 plus 16;
    // without it the grand prize's cell would start underneath the band.
    list.AsColumn(CT_CELL_SPACING, {10, 10, CT_HEADER_HEIGHT + 16, 20});
    // Lets the list take its height from its cells, as their number is only known when BuildCells
    // runs.
    list.Node()->AddComponent<Engine::UI::ContentSizeFitter>()->VerticalFit =
        Engine::UI::ContentSizeFitter::FitMode::PreferredSize;
    list.Node()->GetComponent<Engine::UI::VerticalLayoutGroup>()->ChildForceExpandWidth = true;
    scroll->Content = list.Rect();
    popup->m_scroll = scroll;
    popup->m_content = list.Rect();

    // Band and shadow are children of the viewport and not of the list, so they stay in place
    // while the cells scroll; made after the list, they are drawn over it.
    UIBuilder band = viewport.Place("GrandPrizeHeader", {0.5f, 1.0f}, {900, CT_HEADER_HEIGHT});
    band.Fill(UISkin::Gold, UIBuilder::Shape::Small);
    band.Child("Label", 20, 4, 20, 4).Text("weekly.grand.prize", UISkin::FontCaption + 6, UISkin::Ink)->Wrap =
        false;
    popup->m_grandPrizeHeader = band.Rect();
    UIBuilder shadow = viewport.Place("HeaderShadow", {0.5f, 1.0f}, {880, 16}, {0, -CT_HEADER_HEIGHT});
    // Starts fully transparent; LateUpdate raises the alpha once the list is scrolled.
    popup->m_headerShadow = shadow.FillImage(Engine::Color{0.1f, 0.08f, 0.3f, 0.0f}, UIBuilder::Shape::Small);
    UIBuilder::Attach(*popup, frame);
    return popup;
}

} // namespace SW::Controllers::Views
