#pragma once

// What the fitness dialogs (a measurement or a plan, added or changed) need of
// the window that opens them: the fitness window and the member record window
// both keep a card's measurements and plans in two lists.

#include "ui/Texts.h"

#include <optional>

namespace tavik::ui {

class FitnessOwner {
public:
    // The card number new measurements, and new plans, are stored under.
    virtual QString measurementCard() const = 0;
    virtual QString planCard() const = 0;
    // The rows selected in the measurement and the plan list.
    virtual std::optional<Id> selectedMeasurement() const = 0;
    virtual std::optional<Id> selectedPlan() const = 0;
    // Refill the measurement and the plan list with a card's rows.
    virtual void showMeasurements(const QString& card) = 0;
    virtual void showPlans(const QString& card) = 0;

protected:
    ~FitnessOwner() = default;
};

} // namespace tavik::ui
