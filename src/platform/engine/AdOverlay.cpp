#include "platform/engine/AdOverlay.h"

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/lang/Localization.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderDevice.h"
#include "platform/services/Ad.h"
#include "platform/services/AdService.h"
#include "platform/text/TextRenderer.h"

namespace ct {
namespace {

// The placeholder is laid out on the 720-pixel-wide reference canvas and scaled.
constexpr float kReferenceWidth = 720.0f;

float CanvasScale(Vec2 imageSize) { return imageSize.x / kReferenceWidth; }

}  // namespace

AdOverlay::AdOverlay(RenderSystem* render) : render_(render) {}

AdOverlay::~AdOverlay() = default;

Rect AdOverlay::CloseButton(Vec2 imageSize) {
    // Reference pixels 608..696 x 24..112.
    const float k = CanvasScale(imageSize);
    const float size = 88 * k, margin = 24 * k;
    return {imageSize.x - margin - size, margin, size, size};
}

void AdOverlay::PlatformEvents(World& world) {
    // The placeholder covers the whole game: its close button takes the press, and nothing
    // under it (cars, UI) sees a press begin while it shows.
    AdService& ads = AdService::Instance();
    if (render_ && ads.IsShowing()) {
        if (Input::PressBegan() && ads.CanClose() &&
            CloseButton(render_->device().GameSize()).Contains(Input::PressPosition()))
            ads.Close();
        Input::ConsumePress();
    }
    // Ad callbacks arrive with the platform events; the service runs on real time.
    ads.Tick(world.time().unscaledDeltaTime());
}

void AdOverlay::DrawScreen(World&, Draw2D& draw, Vec2 imageSize) {
    const AdService& ads = AdService::Instance();
    const Ad* ad = ads.ShowingAd();
    if (!ad) return;
    if (!text_) text_ = std::make_unique<TextRenderer>(&draw);
    TextRenderer& text = *text_;
    const bool rewarded = ad->GetKind() == Ad::Kind::Rewarded;
    const float k = CanvasScale(imageSize);

    draw.FillRectScreen({0, 0, imageSize.x, imageSize.y}, {0.06f, 0.06f, 0.08f, 0.97f});
    const Color white{1, 1, 1, 1}, grey{0.7f, 0.7f, 0.74f, 1};
    // The stand-in speaks the game's language, as an ad network's own screen would speak the phone's.
    Localization& lang = Localization::Instance();
    text.DrawText(lang.Translate("ad.title"), {0, imageSize.y * 0.36f, imageSize.x, 70 * k}, int(56 * k), white,
                  HAlign::Center, VAlign::Middle, false, true);
    text.DrawText(lang.Translate(rewarded ? "ad.rewarded" : "ad.interstitial"), {0, imageSize.y * 0.36f + 80 * k, imageSize.x, 44 * k},
                  int(30 * k), grey, HAlign::Center, VAlign::Middle, false, false);

    const int secondsLeft = int(std::ceil(ads.SecondsLeft() - 1e-9));
    std::string countdown;
    if (secondsLeft > 0)
        countdown = lang.Translate(rewarded ? "ad.reward_in" : "ad.closes_in", std::vector<TextArg>{secondsLeft});
    else if (rewarded && ads.RewardEarned())
        countdown = lang.Translate("ad.reward_earned");
    if (!countdown.empty())
        text.DrawText(countdown, {0, imageSize.y * 0.52f, imageSize.x, 50 * k}, int(36 * k), white, HAlign::Center,
                      VAlign::Middle, false, false);

    if (ads.CanClose()) {
        Rect button = CloseButton(imageSize);
        draw.FillRectScreen(button, {0.28f, 0.28f, 0.32f, 1});
        text.DrawText("X", button, int(48 * k), white, HAlign::Center, VAlign::Middle, false, true);
    }
}

}  // namespace ct
