// A byte stream from the serial line into the frame receiver.
#include "frame_receiver.h"
#include "fuzz_check.h"
#include "link_frame.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FrameReceiver receiver;
    for (size_t i = 0; i < size; ++i) {
        const FrameReceiver::Event e = receiver.PutByte(data[i]);
        FUZZ_CHECK(receiver.byteCount() <= LinkFrame::MaxFrameSize);
        if (e.frameComplete) {
            FUZZ_CHECK(receiver.length() <= 16);
            FUZZ_CHECK(receiver.data().size() == receiver.length());
            FUZZ_CHECK(receiver.byteCount() == 5 + receiver.length());
            receiver.Reset(); // as the owner does after every frame
        }
    }
    return 0;
}
