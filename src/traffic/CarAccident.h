#pragma once
// What a crash costs and how long its steps take. The crash itself is handled by the car's
// controller (CarController::OnCollisionEnter, Accident, DestroyAllHitCars, ContinueGame, in
// CarAccident.cpp).
namespace ct::accident {

// The buzz of a crash.
inline constexpr int kVibrationMs = 500;
inline constexpr int kVibrationAmplitude = 200;
// The level stands still this long before the revive offer opens.
inline constexpr double kReviveOfferDelay = 1.5;
// After a revive the player sees the frozen map this long before it is cleared.
inline constexpr double kContinueDelay = 1.0;
// Diamonds a paid revive takes.
inline constexpr int kReviveDiamonds = 5;

}  // namespace ct::accident
