#pragma once
// A bare world with cars as the rules see them: a root tagged "Car" with CarController,
// CarPenalty and a rigid body, and the colliders on children ("body" on the car layer,
// "sensor" on the sensor layer), with physics for the rules that cast rays. Penalties are read back from the game's event stream.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/EventLog.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "rules/CarPenalty.h"
#include "support/PhysicsWorldFixture.h"
#include "traffic/CarController.h"

namespace ct::test {

class RulesFixture : public PhysicsWorldFixture {
protected:
    void SetUp() override {
        PhysicsWorldFixture::SetUp();
        EventLog::StartCapture();
    }

    struct Car {
        GameObject* root;
        CarController* controller;
        BoxCollider* body;
        BoxCollider* sensor;
    };

    Car MakeCar(const std::string& name, Vec2 at = {}, float rotationDeg = 0) {
        GameObject* root = world.CreateObject(name);
        root->SetTag("Car");
        root->SetPosition({at, 0});
        root->SetRotationZ(rotationDeg);
        root->AddComponent<Rigidbody>();
        auto* controller = root->AddComponent<CarController>();
        root->AddComponent<CarPenalty>();
        GameObject* body = world.CreateObject("body", root);
        body->SetLayer(static_cast<int>(Layer::Car));
        auto* bodyBox = body->AddComponent<BoxCollider>();
        bodyBox->SetSize({0.25f, 0.5f});
        GameObject* sensor = world.CreateObject("sensor", root);
        sensor->SetLayer(static_cast<int>(Layer::CarSensor));
        auto* sensorBox = sensor->AddComponent<BoxCollider>();
        sensorBox->SetTrigger(true);
        return {root, controller, bodyBox, sensorBox};
    }

    // Charges of that code on the car ("penalty" events that counted; a repeat inside the
    // 5 s guard is reported as not counted).
    static int Penalties(const GameObject* car, const std::string& code) {
        int n = 0;
        for (const Json& e : EventLog::CapturedOfType("penalty"))
            n += e.value("car", std::string()) == car->name() && e.value("code", std::string()) == code &&
                 e.value("counted", false);
        return n;
    }

    void Run(double seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) world.RunFrame(1.0 / 60);
    }
};

}  // namespace ct::test
