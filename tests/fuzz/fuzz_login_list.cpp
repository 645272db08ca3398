// The site store's "preferences" inner file.
#include "fuzz_check.h"
#include "login_list.h"

// Input that is refused ends the run normally. A list that was accepted must survive being written
// and read again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<LoginList> list = LoginList::fromBytes(bytes);
    if (!list)
        return 0;
    FUZZ_CHECK(qsizetype(list->count()) * 1 <= bytes.size()); // never more records than bytes
    const QByteArray written = list->toBytes();
    const std::optional<LoginList> again = LoginList::fromBytes(written);
    FUZZ_CHECK(again && again->count() == list->count());
    // The comparison is with the first written form, not with the input, which may differ from it.
    FUZZ_CHECK(again->toBytes() == written);
    return 0;
}
