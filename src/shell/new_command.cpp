#include "new_command.h"

#include "compare_window.h"
#include "controller_image.h"
#include "transfer_engine.h"

void NewCommand::takeFreshImage() {
    window_.endEdits();
    c_.engine.imageReplaced(false);
    compare_.imageReplaced(); // a verify's differences no longer say what to write
    c_.image.ResetImage();
    window_.showImage();
}
