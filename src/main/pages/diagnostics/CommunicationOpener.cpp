/*
 * Builds the communication page from parts of the state and pushes it on the stack found from the
 * context. Without a stack no page is built.
 */
#include "main/pages/diagnostics/CommunicationOpener.h"

#include "main/pages/StateOpeners.h"
#include "state/AppState.h"
#include "ui/diagnostics/CommunicationScreen.h"
#include "ui/shell/PageStack.h"

namespace qf {

void openCommunication(QWidget* context, AppState& state)
{
    if (PageStack* stack = PageStack::of(context))
        stack->push(
            new CommunicationScreen(state.notes(), state.settings(), state.fields(), state, StateOpeners::of(state)));
}

} // namespace qf
