// Reads any text as a record; what reads must write, read back and write the same text.
#include "platform/dbx/jsonmarshal.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<TObject> obj;
    try {
        obj = TJSONUnMarshal().Unmarshal(text);
    } catch (const EJSONException&) {
        return 0;
    }
    if (!obj)
        std::abort();  // a read either gives an object or raises
    const std::string once = TJSONMarshal().Marshal(obj.get());
    std::unique_ptr<TObject> back = TJSONUnMarshal().Unmarshal(once);  // must not raise
    const std::string twice = TJSONMarshal().Marshal(back.get());
    if (once != twice) {
        std::fprintf(stderr, "round trip differs:\n%s\n%s\n", once.c_str(), twice.c_str());
        std::abort();
    }
    return 0;
}
