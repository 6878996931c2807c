// The application library's entry point, called once by the engine with the window's services.
#include <QVBoxLayout>

#include "engine/Engine.h"
#include "main/QuillfoldApp.h"

extern "C" __attribute__((visibility("default"))) int quillfold_app_start(qf::engine::Engine* engine)
{
    if (!engine || !engine->contentSlot())
        return 1;
    QWidget* slot = engine->contentSlot();
    auto* layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new qf::QuillfoldApp(*engine, slot));
    return 0;
}
