/*
 * Passes the button's press or release on to LinkButtons::click.
 */
#include "default_command.h"

#include "link_buttons.h"

void DefaultCommand::run(bool down) {
    LinkButtons::click(engine_, LinkButtons::Default, down);
}
