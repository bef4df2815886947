/*
 * Turns a body-shaping fault into an httplib answer and guesses a content type from a body's first
 * bytes. FaultAnswer only sets the status, headers and a content provider on the response. httplib
 * then pulls the bytes through that provider. The caller's wait function paces the Endless and
 * Trickle answers, and ends them when it returns false.
 */
#include "standin/core/faultbody.h"

#include <httplib.h>

#include <algorithm>
#include <memory>

namespace standin {

std::string GuessContentType(const std::string& b, const std::string& fallback)
{
    // A prefix test: a body shorter than the magic compares unequal, so an empty body falls
    // through to the fallback.
    auto starts = [&](std::string_view magic) { return b.compare(0, magic.size(), magic) == 0; };
    if (starts("\x89PNG")) return "image/png";
    if (starts("\xFF\xD8\xFF")) return "image/jpeg";
    if (starts("GIF8")) return "image/gif";
    if (starts("BM")) return "image/bmp";
    return fallback;
}

bool FaultAnswer(const TFault& f, httplib::Response& res, std::string body, const std::string& contentType,
                 TFaultWait wait)
{
    switch (f.kind) {
    case TFault::Kind::Body: {
        // A fault without a body answers with zero bytes instead of reading through a null
        // pointer.
        auto shared = f.Body ? f.Body : std::make_shared<const std::string>();
        res.status = 200;
        if (!f.Encoding.empty()) res.set_header("Content-Encoding", f.Encoding);
        const std::string type = !f.ContentType.empty() ? f.ContentType : contentType;
        // From the one shared copy: a file of many megabytes is not copied for every call.
        res.set_content_provider(shared->size(), type,
                                 [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(shared->data() + offset, std::min(length, shared->size() - offset));
                                 });
        return true;
    }
    case TFault::Kind::Endless: {
        res.status = 200;
        const std::string type = !f.ContentType.empty() ? f.ContentType : contentType;
        // A picture's first bytes, so that a reader that looks at them reads on.
        auto block = std::make_shared<std::string>(size_t(64) << 10, '\0');
        if (type == "image/jpeg") block->replace(0, 3, "\xFF\xD8\xFF");
        res.set_chunked_content_provider(type, [block, wait](size_t offset, httplib::DataSink& sink) {
            // The first block goes out at once. Each later one first asks wait(0), which ends this
            // otherwise endless stream once the server stops.
            if (offset > 0 && !wait(0)) return false;
            // Only the first block carries the header; the rest are zeros.
            static const std::string zeros(size_t(64) << 10, '\0');
            const std::string& b = offset == 0 ? *block : zeros;
            return sink.write(b.data(), b.size());
        });
        return true;
    }
    case TFault::Kind::Trickle: {
        res.status = 200;
        auto shared = std::make_shared<const std::string>(std::move(body));
        // One byte per provider call, with DelayMs before each one but the first. A 10-byte body
        // at 50 ms takes about 450 ms, and a negative delay counts as 0.
        const int every = std::max(0, f.DelayMs);
        res.set_content_provider(shared->size(), contentType,
                                 [shared, every, wait](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset > 0 && !wait(every)) return false;
                                     return sink.write(shared->data() + offset, 1);
                                 });
        return true;
    }
    default:
        return false;
    }
}

}  // namespace standin
