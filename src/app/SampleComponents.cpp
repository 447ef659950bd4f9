/*
 * Moves sprites every frame and wraps them round the view, and counts trigger entries and button
 * presses, writing each new count to a label if one is set.
 */
#include "app/SampleComponents.h"

#include "platform/core/GameTime.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"

namespace ct {

void SampleMover::Update() {
    GameObject& o = gameObject();
    o.TranslateSelf({0, speed * Time::deltaTime()});
    Vec3 p = o.position();
    // The y limit is wrapAt * 1.6, so 3.5 gives 5.6. The tests are strict: an object put exactly
    // on the opposite edge does not count as past it.
    if (p.x > wrapAt) o.SetPosition({-wrapAt, p.y, p.z});
    if (p.x < -wrapAt) o.SetPosition({wrapAt, p.y, p.z});
    if (p.y > wrapAt * 1.6f) o.SetPosition({p.x, -wrapAt * 1.6f, p.z});
    if (p.y < -wrapAt * 1.6f) o.SetPosition({p.x, wrapAt * 1.6f, p.z});
}

void SampleAreaCounter::Start() {
    // Shows the starting count, by default "Cars through: 0", before anything has entered.
    if (label) label->SetText(prefix + std::to_string(count));
}

void SampleAreaCounter::OnTriggerEnter(Collider&) {
    ++count;
    if (label) label->SetText(prefix + std::to_string(count));
}

void SampleClickCounter::Clicked() {
    ++clicks;
    LogLine("Sample button pressed ", clicks, " times");
    if (label) label->SetText("Pressed " + std::to_string(clicks));
}

// The running totals, count and clicks, are not registered as fields.
void RegisterSampleComponents() {
    auto& r = ComponentRegistry::Instance();
    r.Add<SampleMover>("SampleMover").Field("speed", &SampleMover::speed).Field("wrapAt", &SampleMover::wrapAt);
    r.Add<SampleAreaCounter>("SampleAreaCounter")
        .Field("label", &SampleAreaCounter::label)
        .Field("prefix", &SampleAreaCounter::prefix);
    r.Add<SampleClickCounter>("SampleClickCounter")
        .Field("label", &SampleClickCounter::label)
        .Method("Clicked", &SampleClickCounter::Clicked);
}

}  // namespace ct
