#pragma once
// People and their walking network on top of the rules' world of cars: nodes are bare
// objects with a PedestrianNode, a person is built like the pedestrian template (root with
// Pedestrian, first child with the animation and its renderer, a collider child on the
// "Pedestrian" layer).
#include <string>

#include "actors/Pedestrian.h"
#include "actors/PedestrianAnimation.h"
#include "actors/PedestrianNode.h"
#include "platform/render/SpriteRenderer.h"
#include "rules/RulesFixture.h"

namespace ct::test {

class ActorsFixture : public RulesFixture {
protected:
    // size: the side of the square people aim into (0: the node's exact point).
    PedestrianNode* Node(const std::string& name, Vec2 at, float size = 0) {
        GameObject* object = world.CreateObject(name);
        object->SetPosition({at, 0});
        object->SetLocalScale({size, size, 1});
        return object->AddComponent<PedestrianNode>();
    }
    static void Link(PedestrianNode* from, PedestrianNode* to) { from->directions.emplace_back(to); }

    struct Person {
        GameObject* root;
        Pedestrian* walker;
        PedestrianAnimation* animation;
        SpriteRenderer* renderer;
        BoxCollider* collider;
    };

    Person MakePerson(const std::string& name, PedestrianNode* start) {
        GameObject* root = world.CreateObject(name);
        root->SetPosition(start->gameObject().position());
        auto* walker = root->AddComponent<Pedestrian>();
        walker->thisnode = start;
        GameObject* look = world.CreateObject("sprite", root);
        auto* renderer = look->AddComponent<SpriteRenderer>();
        auto* animation = look->AddComponent<PedestrianAnimation>();
        GameObject* body = world.CreateObject("collider", root);
        body->SetLayer(static_cast<int>(Layer::Pedestrian));
        auto* box = body->AddComponent<BoxCollider>();
        box->SetSize({0.1f, 0.1f});
        box->SetTrigger(true);
        return {root, walker, animation, renderer, box};
    }

    // One frame of the given length.
    void Step(double dt = 1.0 / 60) { world.RunFrame(dt); }
};

}  // namespace ct::test
