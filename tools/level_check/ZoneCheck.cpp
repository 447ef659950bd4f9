// Speed zones: a boost the player feels (a quarter of the fastest model's cruising speed at
// least, before the speeding-cars upgrades shrink it) and chevrons on the road over the zone.
#include "level_check/LevelCheck.h"

#include <sstream>

#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "rules/CarSpeedBonus.h"
#include "rules/RandomSpeedBoost.h"
#include "traffic/RoadSurface.h"

namespace ct::check {

namespace {

// CheckSpeedZones first works out what all zones share: the fastest car model and the world
// positions of the boost marks. It then hands each zone of either kind to CheckZone, with minSpeed
// or bonusSpeed as the boost to judge. CheckZone tests the strength and the marking separately, so
// one zone can add two findings.
void CheckZone(const MapUnderCheck& map, const Component& zone, float smallest, const CarModel& fastest,
               const std::vector<Vec2>& chevrons, Findings& findings) {
    const std::string where = map.PathOf(zone.gameObject());
    const float needed = kFeltShare * fastest.speed;
    // A boost equal to the limit passes: with a share of a quarter and a fastest speed of 8, 2.0
    // is accepted and 1.9 is reported.
    if (smallest < needed) {
        std::ostringstream s;
        s.precision(2);
        s << std::fixed << "gives a boost of " << smallest << ", too small to be felt: the fastest car (" << fastest.name
          << ", cruising at " << fastest.speed << ") needs at least " << needed;
        findings.Add(map.file, where, s.str());
    }
    const auto* box = zone.gameObject().GetComponent<BoxCollider>();
    bool marked = false;
    // One mark centre in the box is enough. A zone without a box stays unmarked and is reported
    // too.
    if (box)
        for (Vec2 c : chevrons) marked |= Area::Of(*box).Contains(c, 0.05f);
    if (!marked) findings.Add(map.file, where, "no chevrons on the road over the zone: the player cannot see it");
}

}  // namespace

void CheckSpeedZones(const MapUnderCheck& map, const Setting& setting, Findings& findings) {
    // front() below needs at least one model, so without models no zone is checked.
    if (setting.models.empty()) return;
    const CarModel* fastest = &setting.models.front();
    for (const CarModel& m : setting.models)
        if (m.speed > fastest->speed) fastest = &m;
    std::vector<Vec2> chevrons;  // centres of the "boost" marks, world space
    // Without a RoadSurface on the map's root the list stays empty, and every zone is reported as
    // unmarked.
    if (const auto* surface = map.root->GetComponent<RoadSurface>())
        for (const RoadSurface::Marking& m : surface->markings)
            if (m.kind == "boost") chevrons.push_back(map.root->WorldMatrix().Apply(m.center));
    for (RandomSpeedBoost* z : FindObjectsOfType<RandomSpeedBoost>()) {
        if (z->maxSpeed < z->minSpeed)
            findings.Add(map.file, map.PathOf(z->gameObject()), "maxSpeed is below minSpeed");
        CheckZone(map, *z, z->minSpeed, *fastest, chevrons, findings);
    }
    for (CarSpeedBonus* z : FindObjectsOfType<CarSpeedBonus>()) CheckZone(map, *z, z->bonusSpeed, *fastest, chevrons, findings);
}

}  // namespace ct::check
