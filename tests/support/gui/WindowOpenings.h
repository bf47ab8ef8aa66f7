#pragma once

#include "app/App.h"
#include "host/AppState.h"
#include "model/WindowKind.h"

#include <memory>
#include <vector>

// The windows the program asks App to open during a test, in order, each with
// a copy of the program state at that moment. It stands in front of the
// factory of every kind (a kind left without a window is asked for all the
// same, and gives none); a factory a test sets afterwards goes through
// setFactory() so that its kind stays watched. App::reset() registers the
// program's factories again: watch() then stands in front of them anew.
class WindowOpenings
{
public:
    struct Opening
    {
        WindowKind kind;
        AppState state;
    };

    WindowOpenings() { watch(); }

    // Forgets what was recorded and stands in front of the factories App has now.
    void watch()
    {
        openings_ = std::make_shared<std::vector<Opening>>();
        for (int k = 0; k < int(WindowKind::Count); ++k)
            setFactory(WindowKind(k), App::instance().windowFactory(WindowKind(k)));
    }
    // Gives the kind that factory (an empty one: no window), still watched.
    void setFactory(WindowKind kind, App::WindowFactory factory)
    {
        App::instance().setWindowFactory(kind, [openings = openings_, kind, factory]() -> QWidget * {
            openings->push_back({kind, App::state()});
            return factory ? factory() : nullptr;
        });
    }

    const std::vector<Opening> &all() const { return *openings_; }
    bool contains(WindowKind kind) const
    {
        for (const Opening &o : *openings_)
            if (o.kind == kind)
                return true;
        return false;
    }

private:
    // Shared with the factories, which may outlive the recorder until App is reset.
    std::shared_ptr<std::vector<Opening>> openings_;
};
