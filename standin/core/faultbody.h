#pragma once
// The answers of the faults that shape a body (a given body, one that never ends, one
// that trickles in), shared by the application server and the web site so that both send
// the same bytes the same way.
#include "standin/core/standinserver.h"

#include <functional>
#include <string>

namespace httplib {
struct Response;
}

namespace standin {

// Waits `ms` milliseconds; false when the server is stopping (the answer ends at once).
using TFaultWait = std::function<bool(int ms)>;

// Sets the answer of a Body, Endless or Trickle fault on `res` and returns true; false
// (nothing set) for any other fault. `body` is the answer the route would have sent (what
// Trickle sends), `contentType` the route's own content type.
bool FaultAnswer(const TFault& fault, httplib::Response& res, std::string body, const std::string& contentType,
                 TFaultWait wait);

// A content type for bytes by their first bytes: the picture formats the client reads,
// else `fallback`.
std::string GuessContentType(const std::string& bytes, const std::string& fallback);

}  // namespace standin
