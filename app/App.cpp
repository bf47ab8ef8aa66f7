#include "app/App.h"

#include "platform/Dialogs.h"
#include "platform/ProgramExit.h"
#include "platform/gui/MessageBoxDialogs.h"

#include <QLabel>
#include <cstdlib>

App &App::instance()
{
    static App app;
    return app;
}

void App::start()
{
    static MessageBoxDialogs boxes;
    Dialogs::setDefault(&boxes);
    ProgramExit::setHandler([] { std::exit(0); });
    auto *w = new QLabel(QStringLiteral("Switch Controller"));
    w->setObjectName(QStringLiteral("MainPlaceholder"));
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->resize(320, 120);
    w->show();
}

void App::endProgram() { ProgramExit::end(); }
